#pragma once

#include "core/interfaces/IAnalyticsManager.h"
#include "core/modules/CompositeModule.h"
#include "engine/events/ScopedSubscription.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvane::Analytics {
/// The analytics service: every call is written to the engine log (always) and then passed, with the same
/// arguments, to each back-end, the analytics modules on the hub's object and its children in scene order. A
/// back-end that throws is logged and passed over; the others still receive the call. Once initialised the hub
/// turns the ads module's events into calls of its own. The first rewarded success and the first purchase of an
/// install also send a first-time event; the flags that remember them are kept in the key-value store for good.
class AnalyticsHub : public Core::CompositeModule, public Core::IAnalyticsManager {
  ENGINE_TYPE(AnalyticsHub)

 public:
  /// Key-value store flags, stored as 1 once the first rewarded success and the first purchase have been sent.
  static constexpr std::string_view WATCHED_AD = "WatchedAd";
  static constexpr std::string_view MADE_PURCHASE = "MadePurchase";

  void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::any>>& args) override;
  /// Sends the first purchase first when the install has made none.
  void LogPurchase(const std::string& productId, const std::string& currencyCode, double price,
                   const std::string& transactionId) override;
  void LogFirstPurchase(const std::string& productId) override;
  void LogRewardedVideoStarted(const std::string& placementId) override;
  void LogFirstAdWatched(const std::string& placementId) override;
  /// Sends the first rewarded success first when the install has had none.
  void LogRewardedVideoSuccess(const std::string& placementId) override;
  void LogRewardedVideoAttemptToShow(const std::string& placementId) override;
  void LogInterstitialWatched() override;
  void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                             const std::string& errorCode) override;
  void LogLevelUp(std::int32_t level) override;

 protected:
  /// Follows the application's ads module, when it has one.
  void OnInit() override;

 private:
  /// Calls `call` on every back-end in order; an exception of one is logged with `operation` and the next goes on.
  template <class Call>
  void FanOut(std::string_view operation, Call&& call);

  std::vector<engine::ScopedSubscription> adHooks;
};
}  // namespace Corvane::Analytics
