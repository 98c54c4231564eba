#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/events/IStatefulEvent.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/Wallet.h"
#include "core/localization/LanguageId.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/events/Event.h"
#include "engine/json/JsonRecord.h"
#include "rewards/sdk/ZentavoConfig.h"

namespace Corvane::Core {
class ILink;
}

namespace ZentavoSDK {

/// The rewards SDK as the host game reaches it: one start (`Init`), then adverts with the SDK's interstitial pacing,
/// the platform currency, quest and achievement progress, the rewards entry points and a few services, each
/// forwarded to a module of `ZentavoApp`.
///
/// `Init` has three states: not started, booting (later callers are queued) and ready. Queued success callbacks run
/// before `Initialized` turns true, in the order they came; the first caller's runs last. A boot that cannot run
/// the SDK (an invalid set-up, or no working progress tracker or login module) calls every waiting caller's error
/// callback, queued ones first, and the next `Init` boots again. An operation whose module is missing answers as if
/// that service had nothing to offer. Main thread only.
class Zentavo {
 public:
  using SuccessCallback = std::function<void()>;
  using ErrorCallback = std::function<void(const std::exception&)>;

  /// The text of the error of operations that need the framework's application to have started.
  static constexpr const char* NOT_INITIALIZED_ERROR =
      "Zentavo is not initialized. Call Zentavo.Init() and wait for promise resolve!";
  /// The placement an advert is shown under when the caller names none.
  static constexpr const char* defaultPlacement = "general_ad";

  /// What the server function "SpendQuibs" is sent: the number of Quibs to spend.
  struct SpendQuibsRequest {
    std::int32_t amount = 0;
    ENGINE_RECORD(SpendQuibsRequest, amount)
  };
  /// What it answers: its own code (200 when done) and the wallet after spending.
  struct SpendQuibsResponse {
    std::int32_t code = 0;
    Corvane::Core::Wallet wallet;
    ENGINE_RECORD(SpendQuibsResponse, code, wallet)
  };

  // Start and state.

  /// Starts the SDK, or joins the start under way. Either callback may be empty.
  static void Init(SuccessCallback successCallback = {}, ErrorCallback errorCallback = {});
  /// True once `Init` has completed.
  static bool Initialized() { return state().initialized; }
  /// Raised with the success callbacks of the callers that came while the SDK booted.
  static engine::Event<>& OnInitialize() { return state().onInitialize; }
  /// Raised whenever the progress tracker reports an updated achievement or quest.
  static engine::Event<>& OnAchievementOrQuestUpdated() { return state().onAchievementOrQuestUpdated; }
  /// False until the SDK is ready, then the login module's connection state.
  static Corvane::Core::IStatefulEvent<bool>& Connected() { return state().connected; }
  /// The progress tracker's "this app's version is live"; closed (false) without a progress tracker.
  static Corvane::Core::IStatefulEvent<bool>& IsLive();
  /// The settings asset, loaded on first use.
  static const ZentavoConfig& Config();
  /// The platform-client gate: the client app is installed, or this is the editor, or the wallet holds credit, or an
  /// achievement is completed. Evaluated at each call; a missing module passes no test.
  static bool IsBricklyInstalled();

  // Adverts.

  /// Resolves true when the player earned the reward, false without an ads module or when the advert failed.
  /// With `showInterstitialAfter`, an interstitial follows when the pacing says one is due.
  static Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedAd(const std::string& placement = {},
                                                                          bool showInterstitialAfter = false);
  /// Settles when the interstitial has closed; rejects with "Ads are removed!" once ads are removed, and when there is
  /// no ads module.
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placement = {});
  /// Resolves when an interstitial was due and shown; rejects, with the pacing's reason, when none was due or it
  /// failed.
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAfterRewardedAdRefused(
      const std::string& placement = {});
  /// The pacing for the wallet's country.
  static ZentavoConfig::InterstitialsConfig GetInterstitialsConfig();
  /// The host's ads-removed test; while it answers true the banner stays hidden and interstitials are refused.
  static void SetAdsRemoved(std::function<bool()> adsAreRemoved);
  static bool AdsRemoved();
  static void SetBannerShown(bool shown);
  /// The ads module's banner state; a state holding false without one.
  static Corvane::Core::IStatefulEvent<bool>& IsBannerShown();
  static bool IsInterstitialReady();
  static bool IsRewardedReady();

  // Currency.

  /// The wallet's balance. Throws std::logic_error (`NOT_INITIALIZED_ERROR`) before the application has started.
  static Corvane::Core::IStatefulEvent<std::int32_t>& Quibs();
  /// Spends on the server; resolves true when the server spent them, false before the SDK is ready and on any
  /// refusal (the wallet then stays as it was).
  static Corvane::Core::Ref<Corvane::Core::IPromise<bool>> SpendQuibs(std::int32_t amount);
  static void RefreshQuibsAmount();

  // Progress. The promises reject with `NOT_INITIALIZED_ERROR` before the application has started.

  static Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, std::int32_t amount);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, std::int32_t amount);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ClaimQuestReward(const std::string& id);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ClaimAchievementReward(const std::string& id);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> CompleteOfferWallAction(const std::string& offerId);
  /// The tracker's values; zero, (-1, -1) and (-1, -1, -1) without a tracker.
  static std::chrono::seconds GetQuestCooldown(const std::string& id);
  static std::pair<std::int32_t, std::int32_t> GetQuestProgress(const std::string& id);
  static std::tuple<std::int32_t, std::int32_t, std::int32_t> GetAchievementProgress(const std::string& id);

  // Entry points, messages and services.

  static void ShowRateUsWindow();
  /// Opens the fortune wheel; its results are not awaited.
  static void ShowFortuneWheel();
  /// Opens the rewards website, behind the platform-client gate.
  static void OpenWebsite();
  /// The pop-up message of a text key; settles when the player has closed it.
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowMessage(const std::string& localizationKey);
  static void ScheduleNotification(const Corvane::Core::ILink& notificationLink, std::int64_t delayInSeconds);
  static void ScheduleNotification(const std::string& titleKey, const std::string& descKey,
                                   std::int64_t delayInSeconds);
  static void SetLanguage(Corvane::Core::LanguageId language);
  static std::vector<Corvane::Core::LanguageId> GetAvailableLanguages();
  /// Logs in again; `Connected` then tells whether it succeeded. Throws std::logic_error before the SDK is ready.
  static void Reconnect();

  /// Closes the SDK: unloads the application, uninstalls the game's facade and forgets every state (not started,
  /// counters at 0, no config, no ads-removed test), so a later `Init` boots afresh. The host calls it while its engine
  /// still runs, before the services the modules run over (backend client, ad network) go.
  static void Shutdown();
  /// The same as `Shutdown`, for tests that start the SDK again in one process.
  static void ResetForTests() { Shutdown(); }

 private:
  struct Queued {
    engine::EventToken success;
    ErrorCallback error;
  };
  struct State {
    bool initialized = false;
    bool initializing = false;
    /// True while `OnInitialize` is being raised: an `Init` made then runs after the ready steps.
    bool raisingOnInitialize = false;
    /// True while a failed boot tells its callers: an `Init` made then starts on the next frame, once the failed
    /// application is no longer on the call stack.
    bool tellingFailure = false;
    std::int32_t interstitialAfterRewardRefusedCounter = 0;
    std::int32_t interstitialAfterRewardWatchedCounter = 0;
    std::shared_ptr<ZentavoConfig> config;
    std::function<bool()> adsAreRemoved;
    Corvane::Core::StatefulEvent<bool> connected{false};
    engine::Event<> onInitialize;
    engine::Event<> onAchievementOrQuestUpdated;
    std::vector<Queued> queued;
    std::vector<SuccessCallback> lateCallers;
    engine::ScopedSubscription achievementUpdated;
    engine::ScopedSubscription questUpdated;
    engine::ScopedSubscription loginConnected;
  };
  static std::unique_ptr<State>& holder();
  static State& state();

  static void StartBoot(SuccessCallback successCallback, ErrorCallback errorCallback);
  static void OnBooted(const SuccessCallback& successCallback, const ErrorCallback& errorCallback);
  static void OnBootFailed(const std::exception_ptr& error, const ErrorCallback& errorCallback);
  static void InitOnNextFrame(SuccessCallback successCallback, ErrorCallback errorCallback);
};

}  // namespace ZentavoSDK
