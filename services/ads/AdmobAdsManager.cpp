/*
 * Keeps queues of loaded rewarded and interstitial ads, shows them on request and reports the
 * outcome through promises and events. A fill creates an ad, parks it in a loading slot and starts
 * the load; the load callback moves the slot's ad to the ready queue. A show takes the front ad,
 * and its close or failure settles the pending promise on a later frame and refills the queue. Ad
 * callbacks hold a lifetime watch and do nothing once the manager is gone. `GetInitPromise` has to
 * run first, as it supplies a missing configuration and timer.
 */
#include "services/ads/AdmobAdsManager.h"

#include "core/app/IApp.h"
#include "core/boot/IBoot.h"
#include "core/interfaces/IWindowsManager.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "ui/ads/AdLoadingWindow.h"
#include "ui/ads/AdLoadingWindowArgs.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace Corvane::Ads {
namespace {
using Core::RewardedShowResult;

const char* ResultName(RewardedShowResult result) {
  switch (result) {
    case RewardedShowResult::Success:
      return "Success";
    case RewardedShowResult::NotReady:
      return "NotReady";
    case RewardedShowResult::Canceled:
      return "Canceled";
    case RewardedShowResult::Error:
      return "Error";
  }
  // Covers a value that no case names.
  return "Unknown";
}

packages::ad_network::AdNetwork& InstalledNetwork() {
  packages::ad_network::AdNetwork* network = packages::ad_network::AdNetwork::Current();
  // Throwing here stops the construction, since the manager cannot work without a network.
  if (network == nullptr) throw std::logic_error("No ad network is installed for the ads module");
  return *network;
}

/// The ad network's published test units.
AdmobConfig::AdsConfig TestUnits(std::string rewarded, std::string interstitial, std::string banner) {
  AdmobConfig::AdsConfig units;
  units.rewardedAdUnitId = std::move(rewarded);
  units.interstitialUnitId = std::move(interstitial);
  units.bannerUnitId = std::move(banner);
  units.bannerPosition = Core::AdBannerPosition::Bottom;
  return units;
}

Core::Ref<Core::IPromise<>> NotReadyInterstitial() {
  return Core::Promise<>::Rejected(Core::MakeError("Interstitial not ready"));
}
}  // namespace

// Configuration and timer may be null at this point; `GetInitPromise` then looks for them.
AdmobAdsManager::AdmobAdsManager(packages::ad_network::AdNetwork& network, std::shared_ptr<AdmobConfig> config,
                                 Core::ITimer* timer)
    : network(network),
      config(std::move(config)),
      timer(timer),
      androidTestConfig(TestUnits("ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/1033173712",
                                  "ca-app-pub-3940256099942544/6300978111")),
      iOSTestConfig(TestUnits("ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/4411468910",
                              "ca-app-pub-3940256099942544/2934735716")) {}

// The network is looked up before the link is stored, so a missing network throws first. The link
// is not read until `GetInitPromise`.
AdmobAdsManager::AdmobAdsManager(const Core::ModuleConfigLink& configLink) : AdmobAdsManager(InstalledNetwork()) {
  SetConfig(configLink);
}

// Never fails on a missing configuration: the static defaults outlive every caller that keeps the
// reference.
const AdmobConfig& AdmobAdsManager::Config() const {
  static const AdmobConfig defaults;
  return config != nullptr ? *config : defaults;
}

const AdmobConfig::AdsConfig& AdmobAdsManager::ActiveAdUnits() const {
  // The whole set is swapped, banner position included, so test banners sit at the bottom whatever
  // the Android configuration says.
  return Config().useTestAds ? androidTestConfig : Config().androidConfig;
}

Core::Ref<Core::Promise<>> AdmobAdsManager::GetInitPromise() {
  // A configuration given at construction wins, then the linked one, then plain defaults.
  if (config == nullptr) config = GetModuleConfig<AdmobConfig>();
  if (config == nullptr) config = std::make_shared<AdmobConfig>();
  if (timer == nullptr && App() != nullptr) timer = App()->Timer();
  Core::Ref<Core::Promise<>> done = Core::Promise<>::Create();
  if (!engine::Application::IsEditor()) {
    const Core::LifetimeFlag::Watch watch = alive.Watched();
    network.Initialize([this, watch] {
      if (watch.IsAlive()) Log("Admob adapters fully initialized");
    });
    // The first loads start without waiting for the network's initialization callback.
    FillRewardedCache();
    FillInterstitialCache();
  }
  // Resolved at once, so a finished init does not mean that an ad is ready.
  done->Resolve();
  return done;
}

// Needs the timer. The action may capture `this` freely, because the watch is tested before it
// runs.
void AdmobAdsManager::AfterNextFrame(std::function<void()> action) {
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  timer->WaitForNextFrame()->Done([watch, action = std::move(action)] {
    if (watch.IsAlive()) action();
  });
}

// Waits in unscaled time, so a retry does not depend on the game's time scale.
void AdmobAdsManager::AfterRealSeconds(float seconds, std::function<void()> action) {
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  timer->WaitForUnscaled(seconds)->Done([watch, action = std::move(action)] {
    if (watch.IsAlive()) action();
  });
}

// Called just before a full-screen ad, which can pause the app, so that the boot code skips that
// pause. Without an app or boot object it does nothing.
void AdmobAdsManager::IgnoreNextPause() {
  if (App() == nullptr) return;
  if (Core::IBoot* boot = App()->Boot()) boot->IgnoreNextPauseEvent();
}

bool AdmobAdsManager::IsRewardedReady() {
  if (engine::Application::IsEditor()) return true;
  // A queued ad may no longer be loaded; `ShowRewarded` tests that when it takes the ad.
  return !readyRewardedAds.empty();
}

// ---- rewarded

void AdmobAdsManager::FillRewardedCache() {
  // Ready ads alone are counted, not one still loading. With a size of 2 and one ready, a call
  // starts another load; a size of 0 loads nothing.
  if (static_cast<std::int64_t>(readyRewardedAds.size()) >= Config().rewardedCacheSize) return;
  Ad ad = network.CreateRewardedAd(ActiveAdUnits().rewardedAdUnitId);
  loadingRewardedAd = ad;
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  ad->onLoaded = [this, watch] {
    if (watch.IsAlive()) OnRewardedLoad();
  };
  ad->onFailedToLoad = [this, watch](const std::string& message) {
    if (watch.IsAlive()) OnRewardedFailedToLoad(message);
  };
  ad->onOpening = [this, watch] {
    if (watch.IsAlive()) Log("Rewarded ad is opening...");
  };
  ad->onFailedToShow = [this, watch](const std::string& message) {
    if (!watch.IsAlive()) return;
    Log("Rewarded ad failed to show! " + message);
    // This settles on a later frame, so `onError` is raised before the caller gets the result.
    ResolveRewardedShow(RewardedShowResult::Error);
    onError.Raise(Core::RewardedAdErrorArgs{currentPlacementId, "failed_showing", message});
  };
  ad->onUserEarnedReward = [this, watch] {
    if (!watch.IsAlive()) return;
    Log("Reward earned...");
    // Just noted here; the result is decided when the ad closes.
    rewardEarned = true;
  };
  ad->onClosed = [this, watch] {
    if (watch.IsAlive()) OnRewardedAdClose();
  };
  // The handlers are attached before the load starts, so an early callback is not lost.
  ad->Load();
  onAdRequested.Raise();
  Log(fmt::format("Adding rewarded ad to the cache... Current ready ads amount: {0}", readyRewardedAds.size()));
}

void AdmobAdsManager::OnRewardedLoad() {
  // The slot holds the newest load, which is not always the one that reported; an entry that is not loaded when
  // its turn comes is caught by the loaded test of the show.
  if (loadingRewardedAd != nullptr) readyRewardedAds.push_back(std::exchange(loadingRewardedAd, nullptr));
  // Each load starts the next one until the queue is full.
  FillRewardedCache();
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  // The queue is updated inside the ad callback, but listeners are told on the main thread.
  timer->WaitForMainThread()->Done([this, watch] {
    if (watch.IsAlive()) onAdLoaded.Raise();
  });
}

void AdmobAdsManager::OnRewardedFailedToLoad(const std::string& message) {
  AfterRealSeconds(Config().loadDelayAfterLoadingFailure, [this] { FillRewardedCache(); });
  Log("Admob Ads Manager: Rewarded ad failed to load: " + message);
  loadingRewardedAd = nullptr;
  // The placement is that of the latest show, as a load belongs to no placement.
  onError.Raise(Core::RewardedAdErrorArgs{currentPlacementId, "failed_to_load", message});
  onAdLoadingFailed.Raise();
}

void AdmobAdsManager::OnRewardedAdClose() {
  Log(fmt::format("Reward ad closed. Reward earned: {0}", rewardEarned ? "True" : "False"));
  // The flag is read a frame later and again when the show settles, so a reward reported shortly
  // after the close still turns Canceled into Success.
  AfterNextFrame([this] {
    if (rewardedShowPromise == nullptr) Log("Reward ad closed, but promise is null!");
    ResolveRewardedShow(rewardEarned ? RewardedShowResult::Success : RewardedShowResult::Canceled);
  });
}

void AdmobAdsManager::ResolveRewardedShow(RewardedShowResult result) {
  AfterNextFrame([this, result] {
    // The first call to get here settles the show. A failure followed by a close thus resolves the
    // promise once, and the second finds null.
    if (rewardedShowPromise == nullptr) return;
    // The show is over before its caller hears of it, so that the caller may start the next one at once.
    Core::Ref<Core::Promise<RewardedShowResult>> promise = std::exchange(rewardedShowPromise, nullptr);
    // Both are copied first, since a show started from the promise's handler overwrites the id and
    // clears the flag.
    const std::string placement = currentPlacementId;
    const bool earned = rewardEarned;
    // An earned reward outranks the result passed in, even an Error.
    promise->Resolve(earned ? RewardedShowResult::Success : result);
    // Raised for failed and canceled shows too; `onSuccessfully` follows it when the reward was
    // earned.
    onClosed.Raise(placement);
    FillRewardedCache();
    if (earned) onSuccessfully.Raise(placement);
  });
}

Core::Ref<Core::IPromise<RewardedShowResult>> AdmobAdsManager::ShowRewarded(const std::string& placementId) {
  using Result = Core::Promise<RewardedShowResult>;
  // One show at a time: a second request gets Error at once, raises no event and leaves the
  // pending one untouched.
  if (rewardedShowPromise != nullptr) {
    engine::Log::Warning("A rewarded ad is already showing; the request for {} is refused", placementId);
    return Result::Resolved(RewardedShowResult::Error);
  }
  onAttemptToShow.Raise(placementId);
  // The editor reports success without an ad, and raises neither `onShowStarted` nor `onClosed`.
  if (engine::Application::IsEditor()) {
    onSuccessfully.Raise(placementId);
    return Result::Resolved(RewardedShowResult::Success);
  }
  if (readyRewardedAds.empty()) {
    // Starts a load for a later request; this one is answered right away.
    FillRewardedCache();
    return Result::Resolved(RewardedShowResult::NotReady);
  }
  currentPlacementId = placementId;
  Core::Ref<Result> promise = Result::Create();
  // Stored before the ad is shown, because its callbacks settle the show through this member.
  rewardedShowPromise = promise;
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  promise->Done([this, watch](const RewardedShowResult& result) {
    if (watch.IsAlive()) Log(fmt::format("Rewarded ad resolved. Reward earned: {0}", ResultName(result)));
  });
  // Cleared so that a reward from an earlier show cannot count for this one.
  rewardEarned = false;
  onShowStarted.Raise(currentPlacementId);
  Ad ad = readyRewardedAds.front();
  // The ad leaves the queue whether or not it can be shown, so an unusable one does not block the
  // next request.
  readyRewardedAds.pop_front();
  try {
    if (ad->IsLoaded()) {
      IgnoreNextPause();
      ad->Show();
      Log(fmt::format("Admob Ads Manager: Showing rewarded from cache. Remaining ready ads amount: {0}",
                      readyRewardedAds.size()));
      FillRewardedCache();
    } else {
      // No refill is needed here, as the delayed settling does it.
      ResolveRewardedShow(RewardedShowResult::NotReady);
    }
  } catch (const std::exception& error) {
    // An exception becomes an Error result, so the caller still gets the promise.
    Log(std::string("Error while trying to show rewarded ad. ") + error.what());
    ResolveRewardedShow(RewardedShowResult::Error);
    FillRewardedCache();
  }
  return promise;
}

Core::Ref<Core::IPromise<bool>> AdmobAdsManager::ShowRewardedWithLoadingWindow(const std::string& placementId) {
  Core::IWindowsManager* windows = App() != nullptr ? App()->GetModule<Core::IWindowsManager>() : nullptr;
  if (windows != nullptr) {
    Windows::AdLoadingWindowArgs args;
    args.placementId = placementId;
    args.adsManager = this;
    return windows->Show<Windows::AdLoadingWindow, Windows::AdLoadingWindowArgs, bool>(args);
  }
  engine::Log::Info("Cannot show rewarded with loading window. IWindowsManager or AdLoadingWindow not found");
  Core::Ref<Core::Promise<bool>> rewarded = Core::Promise<bool>::Create();
  // Without the window, the detailed result is reduced to a bool: NotReady, Canceled and Error all
  // become false.
  ShowRewarded(placementId)->Done([rewarded](const RewardedShowResult& result) {
    rewarded->Resolve(result == RewardedShowResult::Success);
  });
  return rewarded;
}

// ---- interstitial

void AdmobAdsManager::FillInterstitialCache() {
  if (static_cast<std::int64_t>(loadedInterstitialAds.size()) >= Config().interstitialCacheSize) return;
  Ad ad = network.CreateInterstitialAd(ActiveAdUnits().interstitialUnitId);
  loadingInterstitialAd = ad;
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  ad->onLoaded = [this, watch] {
    if (!watch.IsAlive()) return;
    // The slot can be empty when overlapping loads report, as the first report takes whatever it
    // holds. Unlike a rewarded load, this one does not start the next.
    if (loadingInterstitialAd != nullptr)
      loadedInterstitialAds.push_back(std::exchange(loadingInterstitialAd, nullptr));
    Log(fmt::format("Admob Ads Manager: Loaded interstitial. Cache size: {0}", loadedInterstitialAds.size()));
  };
  ad->onClosed = [this, watch] {
    if (watch.IsAlive()) AfterNextFrame([this] { OnInterstitialClosed(); });
  };
  ad->onFailedToLoad = [this, watch](const std::string& message) {
    if (!watch.IsAlive()) return;
    Log("Admob Ads Manager: Failed to load interstitial ad: " + message);
    AfterRealSeconds(Config().loadDelayAfterLoadingFailure, [this] { FillInterstitialCache(); });
  };
  ad->Load();
  Log(fmt::format("Admob Ads Manager: Adding interstitial ad to the cache... Current cache size: {0}",
                  loadedInterstitialAds.size()));
}

void AdmobAdsManager::OnInterstitialClosed() {
  // The member is emptied before the promise resolves, so a handler that shows another
  // interstitial keeps its new promise.
  if (interstitialPromise != nullptr) std::exchange(interstitialPromise, nullptr)->Resolve();
  onInterstitialWatched.Raise();
  FillInterstitialCache();
}

Core::Ref<Core::IPromise<>> AdmobAdsManager::ShowInterstitial(const std::string& /*placementId*/) {
  if (loadedInterstitialAds.empty()) return NotReadyInterstitial();
  try {
    IgnoreNextPause();
    Ad ad = loadedInterstitialAds.front();
    loadedInterstitialAds.pop_front();
    if (!ad->IsLoaded()) {
      engine::Log::Info("interstitial not yet loaded!");
      FillInterstitialCache();
      return NotReadyInterstitial();
    }
    Core::Ref<Core::Promise<>> promise = Core::Promise<>::Create();
    interstitialPromise = promise;
    ad->Show();
    FillInterstitialCache();
    return promise;
  } catch (const std::exception& error) {
    engine::Log::Exception(error);
    FillInterstitialCache();
    // Passes on the caught exception itself, with its type, as the reason for the rejection.
    return Core::Promise<>::Rejected(std::current_exception());
  }
}

// ---- banner

void AdmobAdsManager::SetBannerShown(bool shown) {
  // The wish is recorded first, because the banner's opening callback reads it later.
  bannerShown.SetValue(shown);
  if (shown) {
    if (banner != nullptr)
      banner->Show();
    else
      CreateBanner();
  } else if (banner != nullptr) {
    banner->Hide();
  }
}

void AdmobAdsManager::CreateBanner() {
  // With banners switched off none is created, though the wish above is still recorded.
  if (!Config().showBanner) return;
  // A retry replaces the failed banner, so the old one is destroyed first.
  if (banner != nullptr) banner->Destroy();
  const AdmobConfig::AdsConfig& units = ActiveAdUnits();
  // Any position other than Top maps to Bottom.
  const auto position = units.bannerPosition == Core::AdBannerPosition::Top ? packages::ad_network::AdPosition::Top
                                                                            : packages::ad_network::AdPosition::Bottom;
  banner = network.CreateBanner(units.bannerUnitId, position);
  const Core::LifetimeFlag::Watch watch = alive.Watched();
  banner->onFailedToLoad = [this, watch](const std::string&) {
    if (watch.IsAlive()) AfterRealSeconds(bannerRetrySeconds, [this] { CreateBanner(); });
  };
  banner->onOpening = [this, watch] {
    // Applies the wish again when the banner opens, as it may have changed during the load.
    if (watch.IsAlive() && bannerShown.Value()) SetBannerShown(true);
  };
  banner->Load();
}
}  // namespace Corvane::Ads
