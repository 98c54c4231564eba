/*
 * Static front for the rewards SDK that pairs adverts with event logging. Requests go to the
 * facade, and the promises it returns trigger the logging once an advert has ended. Events pass
 * through LogEvent, which may also advance a quest, to LogEventSilent, which turns them into a
 * name and reports it. The readiness checks first make sure that the app is initialised.
 */
#include "screens/bridge/MyBrickly.h"

#include <utility>

#include "core/app/App.h"
#include "core/promises/Promise.h"
#include "engine/diagnostics/Log.h"
#include "packages/analytics/AppMetrica.h"
#include "rewards/facade/ZentavoFacade.h"

using Corvane::Core::App;
using Corvane::Core::AppState;
using Corvane::Core::IPromise;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using ZentavoSDK::ZentavoFacade;

// Only ClickToGame uses the eventName argument, so "abc" gives "click_to_game_abc"; the other
// events ignore it.
std::string MyBrickly::EventName(Event eventType, const std::string& eventName) {
  switch (eventType) {
    case Event::AdReward:
      return "ad_reward_zentavo";
    case Event::Buy:
      return "buy";
    case Event::BuyUpgrade:
      return "buy_upgrade";
    case Event::Lose:
      return "lose";
    case Event::Win:
      return "win";
    case Event::SecondChance:
      return "second_chance";
    case Event::Money2X:
      return "money_x2";
    case Event::Interstitial:
      return "interstitial";
    case Event::ClickToBanner:
      return "click_to_banner";
    case Event::ClickToGame:
      return "click_to_game_" + eventName;
    case Event::GetMoreMoneyForAds:
      return "e_GetMoreMoneyForAds";
    case Event::TryAgainForAds:
      return "e_TryAgainForAds";
  }
  // Reached by values without a case above: one with the number 40 would be reported as "e_40".
  return "e_" + std::to_string(static_cast<int>(eventType));
}

void MyBrickly::Init() {
  if (_initialized) return;
  // The banner request waits for the app's modules, while the flag below is set at once, so a
  // second Init does not queue another request.
  App<>::WaitForState(AppState::ModulesInitialized, [] { ZentavoFacade::SetBannerShown(true); });
  _initialized = true;
}

void MyBrickly::LogEvent(Event eventType, const std::string& eventName) {
  // The quest advances only on this path; calling LogEventSilent directly reports the event
  // without touching it.
  if (eventType == Event::AdReward) IncrementQuest(Quest::AdReward);
  LogEventSilent(eventType, eventName);
}

void MyBrickly::LogEventSilent(Event eventType, const std::string& eventName) {
  const std::string name = EventName(eventType, eventName);
  packages::analytics::AppMetrica::Instance().ReportEvent(name);
  engine::Log::Info("[MyBrickly Logger]: Logged event - " + name);
}

void MyBrickly::ShowRewardedAds(bool showInterstitialAfter, std::function<void(bool)> onSuccess,
                                const std::string& rewardPlacement, Event eventType) {
  ZentavoFacade::ShowRewardedAd(rewardPlacement, showInterstitialAfter)
      ->Done([onSuccess = std::move(onSuccess), eventType](const bool& success) {
        // The caller hears of both outcomes, true or false, and before any event is logged; the
        // events below are for success only.
        if (onSuccess) onSuccess(success);
        if (!success) return;
        LogEvent(Event::AdReward, "");
        // AdReward was logged just above, so passing it as eventType must not log it, and advance
        // the quest, a second time.
        if (eventType != Event::AdReward) LogEvent(eventType, "");
      });
}

Ref<IPromise<>> MyBrickly::ShowInterstitialAds() {
  // When nothing is ready the caller gets an already resolved promise, so its follow-up still
  // runs, but no event is logged.
  if (!AdIntersitialReady()) return Promise<>::Resolved();
  Ref<IPromise<>> shown = ZentavoFacade::ShowInterstitialAfterRewardedAdRefused("");
  shown->Done([] { LogEvent(Event::Interstitial, ""); });
  return shown;
}

void MyBrickly::SetBannerShown(bool shown) { ZentavoFacade::SetBannerShown(shown); }

void MyBrickly::ShowRateUsWindow() { ZentavoFacade::ShowRateUsWindow(); }

// The app check comes first and short-circuits, so the facade is not asked before initialisation;
// the rewarded check below does the same.
bool MyBrickly::AdIntersitialReady() { return App<>::Initialized() && ZentavoFacade::IsInterstitialReady(); }

bool MyBrickly::AdRewardedReady() { return App<>::Initialized() && ZentavoFacade::IsRewardedReady(); }

void MyBrickly::IncrementQuest(Quest quest) {
  ZentavoFacade::IncrementQuest(quest == Quest::AdReward ? adRewardQuest : "test_quest", 1);
}

void MyBrickly::IncrementAchievement(Achievement) { ZentavoFacade::IncrementAchievement("test_achievement", 1); }
