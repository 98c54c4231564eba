/*
 * A reporting interface whose calls return nothing, so a caller learns of no failure through a
 * result. One general call takes any event with its parameters, and the others fix the arguments
 * of particular events.
 */
#pragma once

#include "core/modules/IModule.h"

#include <any>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::Core {
/// Analytics events.
class IAnalyticsManager : public virtual IModule {
 public:
  /// A named event with its (parameter name, value) pairs.
  virtual void LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::any>>& args) = 0;
  // The price is a plain number whose unit is given only by `currencyCode`, so the two must belong
  // together.
  virtual void LogPurchase(const std::string& productId, const std::string& currencyCode, double price,
                           const std::string& transactionId) = 0;
  virtual void LogFirstPurchase(const std::string& productId) = 0;
  virtual void LogRewardedVideoStarted(const std::string& placementId) = 0;
  virtual void LogFirstAdWatched(const std::string& placementId) = 0;
  virtual void LogRewardedVideoSuccess(const std::string& placementId) = 0;
  virtual void LogRewardedVideoAttemptToShow(const std::string& placementId) = 0;
  virtual void LogInterstitialWatched() = 0;
  // The error code is text, so a numeric code has to be formatted before the call.
  virtual void LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                     const std::string& errorCode) = 0;
  virtual void LogLevelUp(std::int32_t level) = 0;
};
}  // namespace Corvane::Core
