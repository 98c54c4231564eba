#pragma once

#include <functional>
#include <string>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

/// The game's bridge to the rewards SDK: game events reported by name to the analytics service, the SDK's quests and
/// achievements, its adverts and banner. It keeps no state beyond its one-time start. Main thread only.
class MyBrickly {
 public:
  /// The game events the bridge reports, each under its own name (`EventName`).
  enum class Event {
    AdReward = 0,
    Buy = 1,
    BuyUpgrade = 2,
    Lose = 3,
    Win = 4,
    SecondChance = 5,
    Money2X = 6,
    Interstitial = 7,
    ClickToBanner = 8,
    ClickToGame = 9,
    GetMoreMoneyForAds = 10,
    TryAgainForAds = 11,
  };
  enum class Quest { AdReward = 0 };
  enum class Achievement { Buy = 0 };

  /// The SDK quest a rewarded advert advances.
  static constexpr const char* adRewardQuest = "grad_additional_reward";

  /// The name an event is reported under: "click_to_game_" + `eventName` for `ClickToGame`, "e_" + the value's name
  /// for the values above `ClickToGame`.
  static std::string EventName(Event eventType, const std::string& eventName);

  /// The first call shows the SDK banner once the framework's modules are ready (at once when they are); later calls
  /// do nothing.
  static void Init();
  static bool Initialized() { return _initialized; }

  /// Reports the event; a rewarded advert's event first adds 1 to the SDK quest `adRewardQuest`, unawaited.
  static void LogEvent(Event eventType, const std::string& eventName);
  /// Reports the event under its name to the analytics service and the log, and nothing else.
  static void LogEventSilent(Event eventType, const std::string& eventName);

  /// Shows a rewarded advert and runs `onSuccess` with the outcome; a paid-out advert then reports `AdReward`, and
  /// `eventType` too when it is another event.
  static void ShowRewardedAds(bool showInterstitialAfter, std::function<void(bool)> onSuccess,
                              const std::string& rewardPlacement, Event eventType);
  /// An interstitial when one is ready, reported as `Interstitial` once shown; an already resolved promise otherwise.
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAds();
  static void SetBannerShown(bool shown);
  static void ShowRateUsWindow();

  /// False until the framework's application has started; then the SDK's answers.
  static bool AdIntersitialReady();
  static bool AdRewardedReady();

  /// Forgets the one-time start. Tests only.
  static void ResetForTests() { _initialized = false; }

 private:
  static void IncrementQuest(Quest quest);
  static void IncrementAchievement(Achievement achievement);

  static inline bool _initialized = false;
};
