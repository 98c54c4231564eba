/*
 * Passes each analytics call to the back-ends among its submodules, after writing a log line.
 * Calls come either directly or from the ads module's events, which OnInit hooks to the matching
 * rewarded and interstitial methods. The first purchase and the first rewarded success raise an
 * extra event, remembered through keys in the player preferences. A back-end that throws is logged
 * and the rest still get the call.
 */
#include "services/analytics/AnalyticsHub.h"

#include "core/app/IApp.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/RewardedAdErrorArgs.h"
#include "engine/diagnostics/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <exception>

namespace Corvane::Analytics {
namespace {
// The name is only for error lines. A back-end need not be an engine component; one that is not
// appears as "module".
std::string_view NameOf(Core::IAnalyticsManager* backend) {
  const auto* component = dynamic_cast<const engine::Component*>(backend);
  return component != nullptr ? component->TypeName() : std::string_view("module");
}
}  // namespace

// Runs the call on the analytics submodules one after another before returning, so the lambdas may
// capture arguments by reference. Exceptions from a back-end end here and do not reach the code
// that logged the event.
template <class Call>
void AnalyticsHub::FanOut(std::string_view operation, Call&& call) {
  for (Core::IAnalyticsManager* backend : GetSubmodules<Core::IAnalyticsManager>()) {
    try {
      call(*backend);
    } catch (const std::exception& error) {
      engine::Log::Error("Analytics back-end {} failed in {}: {}", NameOf(backend), operation, error.what());
    } catch (...) {
      engine::Log::Error("Analytics back-end {} failed in {}", NameOf(backend), operation);
    }
  }
}

void AnalyticsHub::LogEvent(const std::string& eventName, const std::vector<std::pair<std::string, std::any>>& args) {
  engine::Log::Info("ANALYTICS EVENT: " + eventName);
  FanOut("LogEvent", [&](IAnalyticsManager& backend) { backend.LogEvent(eventName, args); });
}

void AnalyticsHub::LogPurchase(const std::string& productId, const std::string& currencyCode, double price,
                               const std::string& transactionId) {
  engine::Log::Info("ANALYTICS PURCHASE EVENT: " + productId);
  // Presence of the key is what counts, not its value. The first purchase gives LogFirstPurchase
  // and then LogPurchase; the second gives LogPurchase alone. Since FanOut swallows back-end
  // exceptions, the key is set even when one failed to take the first event, and that event is not
  // sent again.
  if (!engine::PlayerPrefs::HasKey(MADE_PURCHASE)) {
    LogFirstPurchase(productId);
    engine::PlayerPrefs::SetInt(MADE_PURCHASE, 1);
    // Saved at once, so that a crash soon after does not bring the first-purchase event a second
    // time.
    engine::PlayerPrefs::Save();
  }
  FanOut("LogPurchase",
         [&](IAnalyticsManager& backend) { backend.LogPurchase(productId, currencyCode, price, transactionId); });
}

// Neither reads nor sets the key, so a direct call sends the event each time.
void AnalyticsHub::LogFirstPurchase(const std::string& productId) {
  engine::Log::Info("ANALYTICS FIRST PURCHASE EVENT: " + productId);
  FanOut("LogFirstPurchase", [&](IAnalyticsManager& backend) { backend.LogFirstPurchase(productId); });
}

void AnalyticsHub::LogRewardedVideoStarted(const std::string& placementId) {
  engine::Log::Info("ANALYTICS REWARDED STARTED: " + placementId);
  FanOut("LogRewardedVideoStarted", [&](IAnalyticsManager& backend) { backend.LogRewardedVideoStarted(placementId); });
}

void AnalyticsHub::LogFirstAdWatched(const std::string& placementId) {
  engine::Log::Info("ANALYTICS FIRST REWARDED SUCCESS: " + placementId);
  FanOut("LogFirstAdWatched", [&](IAnalyticsManager& backend) { backend.LogFirstAdWatched(placementId); });
}

void AnalyticsHub::LogRewardedVideoSuccess(const std::string& placementId) {
  engine::Log::Info("ANALYTICS REWARDED SUCCESS: " + placementId);
  // Uses its own key, so the first ad and the first purchase are tracked apart. The first-ad event
  // goes out before the ordinary success one.
  if (!engine::PlayerPrefs::HasKey(WATCHED_AD)) {
    LogFirstAdWatched(placementId);
    engine::PlayerPrefs::SetInt(WATCHED_AD, 1);
    engine::PlayerPrefs::Save();
  }
  FanOut("LogRewardedVideoSuccess", [&](IAnalyticsManager& backend) { backend.LogRewardedVideoSuccess(placementId); });
}

void AnalyticsHub::LogRewardedVideoAttemptToShow(const std::string& placementId) {
  engine::Log::Info("ANALYTICS REWARDED ATTEMPT: " + placementId);
  FanOut("LogRewardedVideoAttemptToShow",
         [&](IAnalyticsManager& backend) { backend.LogRewardedVideoAttemptToShow(placementId); });
}

void AnalyticsHub::LogInterstitialWatched() {
  engine::Log::Info("ANALYTICS INTERSTITIAL WATCHED");
  FanOut("LogInterstitialWatched", [](IAnalyticsManager& backend) { backend.LogInterstitialWatched(); });
}

void AnalyticsHub::LogRewardedVideoError(const std::string& placementId, const std::string& errorType,
                                         const std::string& errorCode) {
  // The log line holds only the placement; the error type and code go to the back-ends alone.
  engine::Log::Info("ANALYTICS REWARDED ERROR: " + placementId);
  FanOut("LogRewardedVideoError",
         [&](IAnalyticsManager& backend) { backend.LogRewardedVideoError(placementId, errorType, errorCode); });
}

void AnalyticsHub::LogLevelUp(std::int32_t level) {
  engine::Log::Info("ANALYTICS LEVEL UP: {}", level);
  FanOut("LogLevelUp", [level](IAnalyticsManager& backend) { backend.LogLevelUp(level); });
}

// Without an application or an ads module no hooks are made, and the methods then run only when
// called directly. The handles are kept in adHooks because a scoped subscription ends with its
// handle.
void AnalyticsHub::OnInit() {
  Core::IAdsManager* ads = App() != nullptr ? App()->GetModule<Core::IAdsManager>() : nullptr;
  if (ads == nullptr) return;
  adHooks.push_back(ads->OnRewardedShowStarted().SubscribeScoped(
      [this](const std::string& placementId) { LogRewardedVideoStarted(placementId); }));
  adHooks.push_back(ads->OnRewardedSuccessfully().SubscribeScoped(
      [this](const std::string& placementId) { LogRewardedVideoSuccess(placementId); }));
  adHooks.push_back(ads->OnRewardedAttemptToShow().SubscribeScoped(
      [this](const std::string& placementId) { LogRewardedVideoAttemptToShow(placementId); }));
  adHooks.push_back(ads->OnInterstitialWatched().SubscribeScoped([this] { LogInterstitialWatched(); }));
  adHooks.push_back(ads->OnRewardedError().SubscribeScoped([this](const Core::RewardedAdErrorArgs& error) {
    LogRewardedVideoError(error.placementId, error.errorType, error.errorMessage);
  }));
}
}  // namespace Corvane::Analytics
