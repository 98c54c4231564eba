/*
 * Runs the life of the rewards SDK and forwards the game's calls to the modules of the running
 * application. `Init` boots the application, queues callers that arrive meanwhile, and ends in
 * `OnBooted` or `OnBootFailed`, which settle those callers. Flags, counters, subscriptions and the
 * cached config sit in one replaceable `State`, which `Shutdown` swaps for a new one. The other
 * calls look up their module each time and fall back to a neutral value, a rejected promise or no
 * action when it is absent. `Quibs` and `Reconnect` throw instead when called too early.
 */
#include "rewards/sdk/Zentavo.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/boot/AppBoot.h"
#include "core/interfaces/CloudActionResult.h"
#include "core/interfaces/CloudScriptResponseCode.h"
#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/IWindow.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/JsonUtility.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "rewards/facade/ZentavoFacade.h"
#include "rewards/fortunewheel/FortuneWheelWindow.h"
#include "rewards/sdk/ZentavoApp.h"
#include "rewards/sdk/ZentavoAppBoot.h"
#include "rewards/sdk/ZentavoSdkFacade.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/utils/AndroidUtils.h"

namespace ZentavoSDK {

using Corvane::Core::Error;
using Corvane::Core::IPromise;
using Corvane::Core::MakeError;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

namespace {

constexpr int bootFrameRate = 90;
constexpr const char* platformClientPackage = "com.brickly.client";

/// The game's facade while the SDK is ready.
ZentavoSdkFacade& LiveFacade() {
  // One object for the whole process, so `Shutdown` uninstalls the same address that `OnBooted`
  // installed.
  static ZentavoSdkFacade facade;
  return facade;
}

/// Hands the error to `callback` as the exception it carries.
void CallWithError(const Zentavo::ErrorCallback& callback, const Error& error) {
  if (!callback) return;
  try {
    // Rethrowing is how the stored exception gets its type back. The callback runs inside a
    // handler, so whatever it throws itself goes on to the caller and is not caught by the `catch
    // (...)` below. A payload not derived from `std::exception` is wrapped in a `runtime_error`
    // with its message.
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    callback(exception);
  } catch (...) {
    callback(std::runtime_error(Corvane::Core::ErrorMessage(error)));
  }
}

// Null while no application runs, so callers test it before asking for a module.
ZentavoApp* App() { return ZentavoApp::Running(); }

/// Runs the `Init` calls it holds on its first update, then goes.
class DeferredInit : public engine::Behaviour {
  ENGINE_TYPE(DeferredInit)

 public:
  std::vector<std::pair<Zentavo::SuccessCallback, Zentavo::ErrorCallback>> calls;
  /// Its calls have run; its object goes at the end of the frame.
  bool ran = false;

  void Update() override {
    // Set before the calls run: if one of them fails at once and its error callback calls `Init`
    // again, `InitOnNextFrame` must see this object as used up and make a new one.
    ran = true;
    // The list is moved out first, so the loop walks a local vector that nothing else can change.
    // With several calls held, the first normally starts the boot and the rest join its queue.
    auto held = std::move(calls);
    calls.clear();
    engine::Object::Destroy(GetGameObject());
    for (auto& [success, error] : held) Zentavo::Init(std::move(success), std::move(error));
  }
};

Corvane::Core::IAdsManager* AdsModule() {
  ZentavoApp* app = App();
  return app != nullptr ? app->Ads() : nullptr;
}

/// A state that never changes, for the gates and states of a missing module.
template <class T>
Corvane::Core::IStatefulEvent<T>& Unset() {
  // One object per type `T`, shared by every caller that lacks a module; `IsLive` and
  // `IsBannerShown` both hand out the `bool` one. Being static, the reference stays valid after
  // the call.
  static Corvane::Core::StatefulEvent<T> unset{T{}};
  return unset;
}

// The result refers to `storage`, so the caller's string has to live as long as the reference is
// used.
const std::string& PlacementOrDefault(const std::string& placement, std::string& storage) {
  storage = placement.empty() ? std::string(Zentavo::defaultPlacement) : placement;
  return storage;
}

Ref<IPromise<>> NotInitialized() {
  return Promise<>::Rejected(std::make_exception_ptr(std::logic_error(Zentavo::NOT_INITIALIZED_ERROR)));
}

/// The progress tracker for a guarded operation: null, with `rejected` set, when the application has not started or
/// has no tracker.
Corvane::Core::IProgressTracker* GuardedProgress(Ref<IPromise<>>& rejected) {
  // This asks whether the application has started, not whether `Init` has completed. It comes
  // first so that a call made too early gets the "not initialized" error rather than the one about
  // a missing module.
  if (!Corvane::Core::App<>::Initialized()) {
    rejected = NotInitialized();
    return nullptr;
  }
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  if (progress == nullptr) rejected = Promise<>::Rejected(MakeError("Cannot get module IProgressTracker"));
  return progress;
}

}  // namespace

std::unique_ptr<Zentavo::State>& Zentavo::holder() {
  // Held by pointer so that `Shutdown` can replace the whole state at once. A `State&` kept from
  // before is then dangling, so callbacks that run later call `state()` again instead of capturing
  // a reference.
  static std::unique_ptr<State> current = std::make_unique<State>();
  return current;
}

Zentavo::State& Zentavo::state() { return *holder(); }

// The order of the tests matters: ready answers at once, a failure being told postpones the call,
// a boot under way takes it into a queue, and only what is left starts a boot.
void Zentavo::Init(SuccessCallback successCallback, ErrorCallback errorCallback) {
  State& s = state();
  if (s.initialized) {
    if (successCallback) successCallback();
    return;
  }
  // `initializing` is already false while the failure is told, so without this test the call would
  // fall through to `StartBoot` and unload the failed application from inside its own callback.
  if (s.tellingFailure) {
    InitOnNextFrame(std::move(successCallback), std::move(errorCallback));
    return;
  }
  if (s.initializing) {
    if (s.raisingOnInitialize) {
      // The boot has succeeded and the queued callers are being told: this one runs once the SDK is ready.
      s.lateCallers.push_back(std::move(successCallback));
      return;
    }
    // The success callback becomes a subscriber of `onInitialize`, and its token is kept so that
    // it can be removed after this boot. The error callback waits beside it, since only
    // `OnBootFailed` needs it.
    Queued queued;
    queued.success = s.onInitialize.Subscribe([successCallback = std::move(successCallback)] {
      if (successCallback) successCallback();
    });
    queued.error = std::move(errorCallback);
    s.queued.push_back(std::move(queued));
    return;
  }
  StartBoot(std::move(successCallback), std::move(errorCallback));
}

void Zentavo::StartBoot(SuccessCallback successCallback, ErrorCallback errorCallback) {
  State& s = state();
  // A boot that failed leaves its application and its boot object behind: this one starts afresh.
  if (ZentavoApp::Exists()) ZentavoApp::Unload();
  // Destroyed immediately rather than at the end of the frame, so the old boot object is gone
  // before `BootUp` runs below.
  if (engine::GameObject* previous = engine::GameObject::Find(Corvane::Core::ShortTypeName<ZentavoAppBoot>()))
    engine::Object::DestroyImmediate(previous);

  engine::Application::SetSleepTimeout(engine::Platform::NeverSleep);
  engine::Application::SetTargetFrameRate(bootFrameRate);
  // Set before `BootUp`, so an `Init` made during the boot joins it instead of starting a second
  // one. Setting it afterwards could also overwrite the reset done by a boot that ends inside the
  // call.
  s.initializing = true;
  Ref<IPromise<>> booted;
  // An exception thrown by `BootUp` itself takes the same path as a rejected promise, so the
  // callers are told either way.
  try {
    booted = Corvane::Core::AppBoot<>::BootUp<ZentavoAppBoot>();
  } catch (...) {
    OnBootFailed(std::current_exception(), errorCallback);
    return;
  }
  // Both handlers copy the error callback, because a boot that succeeds can still end in
  // `OnBootFailed` when a required module is absent.
  booted->Done([successCallback, errorCallback] { OnBooted(successCallback, errorCallback); });
  booted->Catch([errorCallback](const Error& error) { OnBootFailed(error, errorCallback); });
}

// Completes a boot in a fixed order. If F starts the boot, A and B call `Init` meanwhile, and A's
// callback calls `Init` with C, the success callbacks run as A, B, F, C.
void Zentavo::OnBooted(const SuccessCallback& successCallback, const ErrorCallback& errorCallback) {
  State& s = state();
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  Corvane::Core::ICloudAuthentication* auth = app != nullptr ? app->Auth() : nullptr;
  // Only these two modules are required; the rest may be missing. If both are absent, the message
  // names the progress tracker.
  if (progress == nullptr || auth == nullptr) {
    OnBootFailed(MakeError(std::string("Zentavo cannot run without its ") +
                           (progress == nullptr ? "progress tracker" : "login module")),
                 errorCallback);
    return;
  }

  // The payloads are dropped and both events feed one signal, so listeners have to read the new
  // progress themselves. The subscriptions are stored in `State` and so end with it.
  s.achievementUpdated = progress->OnAchievementUpdated().SubscribeScoped(
      [](const Corvane::SharedData::AchievementData&) { state().onAchievementOrQuestUpdated.Raise(); });
  s.questUpdated = progress->OnQuestUpdated().SubscribeScoped(
      [](const Corvane::SharedData::QuestData&) { state().onAchievementOrQuestUpdated.Raise(); });

  // Moved to a local list so that the tokens are still at hand after the raise, while the state
  // holds no queue any more.
  const std::vector<Queued> queued = std::move(s.queued);
  s.queued.clear();
  s.raisingOnInitialize = true;
  try {
    // `initialized` is still false here. An `Init` made by a subscriber therefore goes to
    // `lateCallers`, not into the event that is being raised.
    s.onInitialize.Raise();
  } catch (...) {
    s.raisingOnInitialize = false;
    throw;
  }
  s.raisingOnInitialize = false;
  // Queued callbacks are meant for one boot. Removing them by token leaves the host's own
  // `OnInitialize` subscribers in place.
  for (const Queued& caller : queued) s.onInitialize.Unsubscribe(caller.success);

  s.initialized = true;
  s.initializing = false;
  // Later changes are forwarded by the subscription, and the value the login module already holds
  // is copied by the next statement, since it may have been set before anyone subscribed.
  s.loginConnected =
      auth->Connected().OnValueChanged().SubscribeScoped([](const bool& value) { state().connected.SetValue(value); });
  s.connected.SetValue(auth->Connected().Value());
  ZentavoFacade::Install(&LiveFacade());

  if (successCallback) successCallback();
  // From here on `Init` answers at once, so a late callback that calls it cannot add to this list
  // while it is walked.
  const std::vector<SuccessCallback> late = std::move(s.lateCallers);
  s.lateCallers.clear();
  for (const SuccessCallback& caller : late) {
    if (caller) caller();
  }
}

// Reached from a throwing `BootUp`, a rejected boot and a boot without its required modules. Flags
// and queue are reset before anyone is told, so the next boot starts with none of the old callers.
// With A and B queued behind F, the errors go to A, B, then F.
void Zentavo::OnBootFailed(const std::exception_ptr& error, const ErrorCallback& errorCallback) {
  State& s = state();
  s.connected.SetValue(false);
  s.initializing = false;
  const std::vector<Queued> queued = std::move(s.queued);
  s.queued.clear();
  // Without this, a later successful boot would run the success callbacks of callers that had
  // already been told of the failure.
  for (const Queued& caller : queued) s.onInitialize.Unsubscribe(caller.success);
  s.tellingFailure = true;
  try {
    for (const Queued& caller : queued) CallWithError(caller.error, error);
    CallWithError(errorCallback, error);
  } catch (...) {
    // Reset on the throwing path too; otherwise every later `Init` would be put off to the next
    // frame and never boot.
    s.tellingFailure = false;
    throw;
  }
  s.tellingFailure = false;
}

void Zentavo::InitOnNextFrame(SuccessCallback successCallback, ErrorCallback errorCallback) {
  static engine::ObjectRef<DeferredInit> pending;
  DeferredInit* deferred = pending.Get();
  // Several calls in one frame share one object. An object that has run still exists until the end
  // of its frame, but its calls would never be run, so it is not reused.
  if (deferred == nullptr || deferred->ran) {
    engine::GameObject* object = engine::GameObject::Create("ZentavoDeferredInit");
    // Keeps the waiting calls alive if a scene is loaded before the next update.
    engine::Object::DontDestroyOnLoad(object);
    deferred = object->AddComponent<DeferredInit>();
    pending = deferred;
  }
  deferred->calls.emplace_back(std::move(successCallback), std::move(errorCallback));
}

// The choice is made per call. A reference taken before the tracker exists is the constant false
// state and does not switch over later, so ask again once the SDK is ready.
Corvane::Core::IStatefulEvent<bool>& Zentavo::IsLive() {
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  return progress != nullptr ? progress->IsAppLive() : Unset<bool>();
}

const ZentavoConfig& Zentavo::Config() {
  State& s = state();
  if (!s.config) {
    s.config = engine::Resources::Load<ZentavoConfig>(ZentavoConfig::resourcePath);
    if (!s.config) {
      engine::Log::Error("ZentavoConfig not found! Should be at Resources/{}; using the default pacing",
                         ZentavoConfig::resourcePath);
      // The default is cached like a loaded asset, so the error is logged once and the load is not
      // tried again until `Shutdown` clears the state.
      s.config = std::make_shared<ZentavoConfig>();
    }
  }
  return *s.config;
}

bool Zentavo::IsBricklyInstalled() {
  // The first two tests need no application, so they can pass before `Init`. After that a balance
  // of 1 is enough, while a balance of 0 leaves the decision to the achievements.
  if (Corvane::Utils::UI::AndroidUtils::IsAppInstalled(platformClientPackage)) return true;
  if (engine::Application::IsEditor()) return true;
  ZentavoApp* app = App();
  if (app == nullptr) return false;
  if (Corvane::Core::IWalletManager* wallet = app->Wallet(); wallet != nullptr && wallet->Credits().Value() > 0)
    return true;
  Corvane::Core::IProgressTracker* progress = app->Progress();
  return progress != nullptr && progress->AtLeastOneAchievementCompleted();
}

Ref<IPromise<bool>> Zentavo::ShowRewardedAd(const std::string& placement, bool showInterstitialAfter) {
  Ref<Promise<bool>> result = Promise<bool>::Create();
  Corvane::Core::IAdsManager* ads = AdsModule();
  if (ads == nullptr) {
    result->Resolve(false);
    return result;
  }
  // Copied when the advert starts, so the handler below uses the pacing of that moment even if the
  // wallet's country changes while the advert plays.
  const ZentavoConfig::InterstitialsConfig pacing = GetInterstitialsConfig();
  std::string shownPlacement;
  Ref<IPromise<bool>> shown = ads->ShowRewardedWithLoadingWindow(PlacementOrDefault(placement, shownPlacement));
  shown->Done([result, placement, showInterstitialAfter, pacing](const bool& success) {
    if (!showInterstitialAfter || pacing.adFrequencyAfterRewardedAd <= 0) {
      result->Resolve(success);
      return;
    }
    // Counts finished adverts, whether or not the reward was earned. With a frequency of 3, the
    // first two only raise the counter to 1 and 2; the third reaches 3 and brings an interstitial.
    std::int32_t& counter = state().interstitialAfterRewardWatchedCounter;
    ++counter;
    if (counter < pacing.adFrequencyAfterRewardedAd) {
      result->Resolve(success);
      return;
    }
    Ref<IPromise<>> interstitial = ShowInterstitial(placement);
    // The counter returns to 0 only when the interstitial succeeds. After a failure it stays at 3,
    // so the next rewarded advert makes it 4 and tries again. Either way the caller gets the
    // result of the rewarded advert, not that of the interstitial.
    interstitial->Done([result, success] {
      state().interstitialAfterRewardWatchedCounter = 0;
      result->Resolve(success);
    });
    interstitial->Catch([result, success](const Error&) { result->Resolve(success); });
  });
  // A rewarded advert that failed outright earned nothing.
  shown->Catch([result](const Error&) { result->Resolve(false); });
  return result;
}

Ref<IPromise<>> Zentavo::ShowInterstitial(const std::string& placement) {
  // Tested before the module is looked up, so a host that removed ads gets this reason even
  // without an ads module.
  if (AdsRemoved()) return Promise<>::Rejected(MakeError("Ads are removed!"));
  Corvane::Core::IAdsManager* ads = AdsModule();
  if (ads == nullptr) return Promise<>::Rejected(MakeError("Cannot get module IAdsManager"));
  std::string shownPlacement;
  return ads->ShowInterstitial(PlacementOrDefault(placement, shownPlacement));
}

Ref<IPromise<>> Zentavo::ShowInterstitialAfterRewardedAdRefused(const std::string& placement) {
  Ref<Promise<>> result = Promise<>::Create();
  const ZentavoConfig::InterstitialsConfig pacing = GetInterstitialsConfig();
  const std::int32_t frequency = pacing.adFrequencyAfterRewardedAdRefused;
  // A frequency of 0 or less turns this pacing off, and the counter is left untouched.
  if (frequency <= 0) {
    result->Reject(MakeError("Frequency counter is zero. Skipping..."), false);
    return result;
  }
  std::int32_t& counter = state().interstitialAfterRewardRefusedCounter;
  ++counter;
  // With a frequency of 3, the first two refusals reject with "1/3" and "2/3" in the message and
  // the third goes on to the interstitial. This counter is separate from the one for watched
  // adverts.
  if (counter < frequency) {
    result->Reject(MakeError(fmt::format("Frequency counter is in progress. {}/{}. Skipping...", counter, frequency)),
                   false);
    return result;
  }
  Ref<IPromise<>> interstitial = ShowInterstitial(placement);
  interstitial->Done([result] {
    state().interstitialAfterRewardRefusedCounter = 0;
    result->Resolve();
  });
  // The counter keeps its value here, so the next refusal is due at once instead of starting a new
  // round.
  interstitial->Catch([result](const Error& error) { result->Reject(error, false); });
  return result;
}

// The wallet's country must equal a listed one exactly, including case. No match, or no wallet,
// gives the default pacing.
ZentavoConfig::InterstitialsConfig Zentavo::GetInterstitialsConfig() {
  const ZentavoConfig& config = Config();
  ZentavoApp* app = App();
  if (Corvane::Core::IWalletManager* wallet = app != nullptr ? app->Wallet() : nullptr) {
    const std::string country = wallet->Country();
    for (const std::string& custom : config.customCountries) {
      if (custom == country) return config.customInterstitialsConfig;
    }
  }
  return config.defaultInterstitialsConfig;
}

void Zentavo::SetAdsRemoved(std::function<bool()> adsAreRemoved) {
  state().adsAreRemoved = std::move(adsAreRemoved);
  // Only hides: when the new test answers false, the banner is left as it is.
  if (AdsRemoved()) SetBannerShown(false);
}

bool Zentavo::AdsRemoved() {
  const std::function<bool()>& adsAreRemoved = state().adsAreRemoved;
  // The host's function is called each time and its answer is not cached. An empty function means
  // ads are not removed.
  return adsAreRemoved && adsAreRemoved();
}

void Zentavo::SetBannerShown(bool shown) {
  Corvane::Core::IAdsManager* ads = AdsModule();
  if (ads == nullptr) return;
  // A request to show while ads are removed becomes a hide and is not remembered, so the host has
  // to ask again once ads are allowed.
  ads->SetBannerShown(shown && !AdsRemoved());
}

Corvane::Core::IStatefulEvent<bool>& Zentavo::IsBannerShown() {
  Corvane::Core::IAdsManager* ads = AdsModule();
  return ads != nullptr ? ads->BannerShown() : Unset<bool>();
}

// Reports the module's readiness alone; `ShowInterstitial` can still refuse because ads are
// removed.
bool Zentavo::IsInterstitialReady() {
  Corvane::Core::IAdsManager* ads = AdsModule();
  return ads != nullptr && ads->IsInterstitialReady();
}

bool Zentavo::IsRewardedReady() {
  Corvane::Core::IAdsManager* ads = AdsModule();
  return ads != nullptr && ads->IsRewardedReady();
}

Corvane::Core::IStatefulEvent<std::int32_t>& Zentavo::Quibs() {
  if (!Corvane::Core::App<>::Initialized()) throw std::logic_error(NOT_INITIALIZED_ERROR);
  ZentavoApp* app = App();
  Corvane::Core::IWalletManager* wallet = app != nullptr ? app->Wallet() : nullptr;
  // Starting too early throws, but a started application without a wallet gives a constant 0.
  return wallet != nullptr ? wallet->Credits() : Unset<std::int32_t>();
}

Ref<IPromise<bool>> Zentavo::SpendQuibs(std::int32_t amount) {
  ZentavoApp* app = App();
  // Needs the SDK to be ready, not just the application started, so a call from a queued success
  // callback still resolves false.
  Corvane::Core::ICloudScriptManager* script = Initialized() && app != nullptr ? app->Script() : nullptr;
  if (script == nullptr) return Promise<bool>::Resolved(false);
  Ref<Promise<bool>> result = Promise<bool>::Create();
  // The server function takes the request as a JSON text, not as an object.
  const std::string request = engine::JsonUtility::ToJson(SpendQuibsRequest{amount});
  script->ExecuteCloudScript<SpendQuibsResponse>("SpendQuibs", engine::Json(request), true, false)
      ->Done([result](const std::pair<SpendQuibsResponse, Corvane::Core::CloudScriptResponseCode>& answer) {
        const auto& [response, status] = answer;
        // Two checks: the call must have gone through, and the function's own code must be 200. A
        // call that arrived but was refused fails the second.
        if (status != Corvane::Core::CloudScriptResponseCode::OK || response.code != 200) {
          result->Resolve(false);
          return;
        }
        // Looked up again because the application may have been unloaded while the request was
        // out. The wallet takes the balance the server reports instead of subtracting: with 100
        // shown, 30 spent and 65 reported, it becomes 65.
        ZentavoApp* running = App();
        if (Corvane::Core::IWalletManager* wallet = running != nullptr ? running->Wallet() : nullptr)
          wallet->ForceRefresh(response.wallet.quibCredits);
        result->Resolve(true);
      });
  return result;
}

void Zentavo::RefreshQuibsAmount() {
  ZentavoApp* app = App();
  if (Corvane::Core::IWalletManager* wallet = app != nullptr ? app->Wallet() : nullptr) wallet->Refresh();
}

Ref<IPromise<>> Zentavo::IncrementQuest(const std::string& id, std::int32_t amount) {
  Ref<IPromise<>> rejected;
  Corvane::Core::IProgressTracker* progress = GuardedProgress(rejected);
  // `rejected` is set exactly when the tracker is null, so one of the two is always there to
  // return. The three methods below work the same way.
  return progress != nullptr ? progress->IncrementQuest(id, amount) : rejected;
}

Ref<IPromise<>> Zentavo::IncrementAchievement(const std::string& id, std::int32_t amount) {
  Ref<IPromise<>> rejected;
  Corvane::Core::IProgressTracker* progress = GuardedProgress(rejected);
  return progress != nullptr ? progress->IncrementAchievement(id, amount) : rejected;
}

Ref<IPromise<>> Zentavo::ClaimQuestReward(const std::string& id) {
  Ref<IPromise<>> rejected;
  Corvane::Core::IProgressTracker* progress = GuardedProgress(rejected);
  return progress != nullptr ? progress->ClaimQuestReward(id) : rejected;
}

Ref<IPromise<>> Zentavo::ClaimAchievementReward(const std::string& id) {
  Ref<IPromise<>> rejected;
  Corvane::Core::IProgressTracker* progress = GuardedProgress(rejected);
  return progress != nullptr ? progress->ClaimAchievementReward(id) : rejected;
}

Ref<IPromise<>> Zentavo::CompleteOfferWallAction(const std::string& offerId) {
  if (!Corvane::Core::App<>::Initialized()) return NotInitialized();
  ZentavoApp* app = App();
  Corvane::Core::IOfferWallReceiver* receiver = app != nullptr ? app->OfferWallReceiver() : nullptr;
  if (receiver == nullptr) return Promise<>::Rejected(MakeError("Cannot get module IOfferWallReceiver"));
  return receiver->CompleteOffer(offerId);
}

std::chrono::seconds Zentavo::GetQuestCooldown(const std::string& id) {
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  // Zero is also what a quest with no wait left would give, so this value does not tell a missing
  // tracker apart.
  return progress != nullptr ? progress->GetQuestCooldown(id) : std::chrono::seconds(0);
}

std::pair<std::int32_t, std::int32_t> Zentavo::GetQuestProgress(const std::string& id) {
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  // The -1 values mark a missing tracker, which a progress of 0 could not do.
  return progress != nullptr ? progress->GetQuestProgress(id) : std::pair<std::int32_t, std::int32_t>(-1, -1);
}

std::tuple<std::int32_t, std::int32_t, std::int32_t> Zentavo::GetAchievementProgress(const std::string& id) {
  ZentavoApp* app = App();
  Corvane::Core::IProgressTracker* progress = app != nullptr ? app->Progress() : nullptr;
  return progress != nullptr ? progress->GetAchievementProgress(id)
                             : std::tuple<std::int32_t, std::int32_t, std::int32_t>(-1, -1, -1);
}

void Zentavo::ShowRateUsWindow() {
  ZentavoApp* app = App();
  if (Corvane::Core::IRateUsManager* rateUs = app != nullptr ? app->RateUs() : nullptr) rateUs->TryToRateUs();
}

void Zentavo::OpenWebsite() {
  if (!IsBricklyInstalled()) return;
  ZentavoApp* app = App();
  if (Corvane::Core::ICloudAuthentication* auth = app != nullptr ? app->Auth() : nullptr) auth->OpenWebInterface();
}

void Zentavo::ShowFortuneWheel() {
  ZentavoApp* app = App();
  if (Corvane::Core::IWindowsManager* windows = app != nullptr ? app->WindowsManager() : nullptr)
    windows->Show<FortuneWheel::FortuneWheelWindow>();
}

Ref<IPromise<>> Zentavo::ShowMessage(const std::string& localizationKey) {
  ZentavoApp* app = App();
  Corvane::Core::IWindowsManager* windows = app != nullptr ? app->WindowsManager() : nullptr;
  if (windows == nullptr) return Promise<>::Rejected(MakeError("Cannot get module IWindowsManager"));
  Corvane::Core::IWindow* window = windows->Show<Corvane::Windows::PopUpWindow>(localizationKey);
  // A window that could not be shown has no hide promise to wait for, so the caller gets a
  // rejection.
  if (window == nullptr) return Promise<>::Rejected(MakeError("Cannot show PopUpWindow"));
  return window->HidePromise();
}

// Without the module the request is dropped, not stored, so notifications have to be scheduled
// after the boot.
void Zentavo::ScheduleNotification(const Corvane::Core::ILink& notificationLink, std::int64_t delayInSeconds) {
  ZentavoApp* app = App();
  if (Corvane::Core::INotificationsManager* notifications = app != nullptr ? app->Notifications() : nullptr)
    notifications->Schedule(notificationLink, delayInSeconds);
}

void Zentavo::ScheduleNotification(const std::string& titleKey, const std::string& descKey,
                                   std::int64_t delayInSeconds) {
  ZentavoApp* app = App();
  if (Corvane::Core::INotificationsManager* notifications = app != nullptr ? app->Notifications() : nullptr)
    notifications->ScheduleDefault(titleKey, descKey, delayInSeconds);
}

// Has no effect before the localization module exists, and the choice is not kept for later.
void Zentavo::SetLanguage(Corvane::Core::LanguageId language) {
  ZentavoApp* app = App();
  if (Corvane::Core::ILocalizationManager* local = app != nullptr ? app->Local() : nullptr)
    local->SetLanguage(language);
}

std::vector<Corvane::Core::LanguageId> Zentavo::GetAvailableLanguages() {
  ZentavoApp* app = App();
  Corvane::Core::ILocalizationManager* local = app != nullptr ? app->Local() : nullptr;
  return local != nullptr ? local->GetAvailableLanguages() : std::vector<Corvane::Core::LanguageId>{};
}

void Zentavo::Reconnect() {
  if (!Initialized()) throw std::logic_error("Cannot reconnect. Zentavo is not initialized");
  ZentavoApp* app = App();
  Corvane::Core::ICloudAuthentication* auth = app != nullptr ? app->Auth() : nullptr;
  if (auth == nullptr) return;
  auth->LoginWithDeviceId()->Done([](const Corvane::Core::CloudActionResult& result) {
    // Any result other than `Success` sets the state to false. The state is fetched when the
    // answer arrives, as `Shutdown` may have replaced it by then.
    state().connected.SetValue(result == Corvane::Core::CloudActionResult::Success);
  });
}

// The facade goes first, so the game stops reaching modules that are about to be unloaded.
void Zentavo::Shutdown() {
  ZentavoFacade::Uninstall(&LiveFacade());
  if (ZentavoApp::Exists()) ZentavoApp::Unload();
  if (engine::GameObject* boot = engine::GameObject::Find(Corvane::Core::ShortTypeName<ZentavoAppBoot>()))
    engine::Object::DestroyImmediate(boot);
  // Waiting `Init` calls are discarded with their object; otherwise its next update would boot the
  // SDK again after the shutdown.
  if (engine::GameObject* deferred = engine::GameObject::Find("ZentavoDeferredInit"))
    engine::Object::DestroyImmediate(deferred);
  // Replaced last, because unloading the application can still raise events whose handlers use
  // `state()`. Dropping the old state also ends its scoped subscriptions.
  holder() = std::make_unique<State>();
}

}  // namespace ZentavoSDK
