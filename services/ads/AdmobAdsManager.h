#pragma once

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/ITimer.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "packages/ad_network/AdNetwork.h"
#include "services/ads/AdmobConfig.h"

#include <deque>
#include <memory>
#include <string>

namespace Corvane::Ads {
/// The ads module over the ad network's client. It keeps small caches of loaded rewarded and interstitial ads that
/// refill one load at a time after every load, show and close, and retry a failed load after
/// `loadDelayAfterLoadingFailure` s of real time; shows a banner on request (retried every 3 s while it fails to
/// load); and wraps a rewarded show in the ad loading window when there is a window manager.
///
/// A rewarded show resolves on the main thread, one frame after a failed show and two frames after the ad closed:
/// `Success` once the reward was earned, else `Canceled`, `NotReady` for an ad that is no longer loaded, `Error` when
/// showing failed. One rewarded show runs at a time: a second `ShowRewarded` while one is pending is refused with
/// `Error` and the first keeps its promise. Main thread only.
class AdmobAdsManager : public Core::Module, public Core::IAdsManager {
 public:
  using Configurable = AdmobConfig;
  using DependsOnModules = Core::ModuleList<Core::ITimer>;
  /// Seconds of real time between two attempts to load a banner.
  static constexpr float bannerRetrySeconds = 3;

  /// The network must outlive the module. Without `config` the module reads its configuration link; without
  /// `timer`, the application's timer.
  explicit AdmobAdsManager(packages::ad_network::AdNetwork& network, std::shared_ptr<AdmobConfig> config = nullptr,
                           Core::ITimer* timer = nullptr);
  /// The module as a module manifest makes it: over the installed network, configured by `configLink`. Throws
  /// std::logic_error when no network is installed.
  explicit AdmobAdsManager(const Core::ModuleConfigLink& configLink = {});

  Core::IStatefulEvent<bool>& BannerShown() override { return bannerShown; }
  Core::HandlerList<const std::string&>& OnRewardedShowStarted() override { return onShowStarted.Subscribers(); }
  Core::HandlerList<>& OnRewardedAdLoaded() override { return onAdLoaded.Subscribers(); }
  Core::HandlerList<const std::string&>& OnRewardedSuccessfully() override { return onSuccessfully.Subscribers(); }
  Core::HandlerList<const std::string&>& OnRewardedClosed() override { return onClosed.Subscribers(); }
  Core::HandlerList<const std::string&>& OnRewardedAttemptToShow() override { return onAttemptToShow.Subscribers(); }
  Core::HandlerList<>& OnRewardedAdRequested() override { return onAdRequested.Subscribers(); }
  Core::HandlerList<>& OnRewardedAdLoadingFailed() override { return onAdLoadingFailed.Subscribers(); }
  Core::HandlerList<const Core::RewardedAdErrorArgs&>& OnRewardedError() override { return onError.Subscribers(); }
  Core::HandlerList<>& OnInterstitialWatched() override { return onInterstitialWatched.Subscribers(); }

  bool IsRewardedReady() override;
  void SetBannerShown(bool shown) override;
  Core::Ref<Core::IPromise<Core::RewardedShowResult>> ShowRewarded(const std::string& placementId) override;
  Core::Ref<Core::IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& placementId) override;
  /// Rejects with "Interstitial not ready" when none is loaded; resolves one frame after the ad closed.
  Core::Ref<Core::IPromise<>> ShowInterstitial(const std::string& placementId) override;
  bool IsInterstitialReady() override { return !loadedInterstitialAds.empty(); }
  bool IsBannerEnabled() const override { return Config().showBanner; }

  /// The ad units in use: the test units while `useTestAds` is set.
  const AdmobConfig::AdsConfig& ActiveAdUnits() const;
  std::size_t ReadyRewardedCount() const { return readyRewardedAds.size(); }
  std::size_t ReadyInterstitialCount() const { return loadedInterstitialAds.size(); }

 protected:
  bool EnableDebugLog() const override { return Config().enableDebugLog; }
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  using Ad = std::shared_ptr<packages::ad_network::FullScreenAd>;

  const AdmobConfig& Config() const;
  void FillRewardedCache();
  void FillInterstitialCache();
  void OnRewardedLoad();
  void OnRewardedFailedToLoad(const std::string& message);
  void OnRewardedAdClose();
  void ResolveRewardedShow(Core::RewardedShowResult result);
  void OnInterstitialClosed();
  void CreateBanner();
  /// Runs `action` after the next frame, unless the module is gone by then.
  void AfterNextFrame(std::function<void()> action);
  void AfterRealSeconds(float seconds, std::function<void()> action);
  void IgnoreNextPause();

  packages::ad_network::AdNetwork& network;
  std::shared_ptr<AdmobConfig> config;
  Core::ITimer* timer;
  AdmobConfig::AdsConfig androidTestConfig;
  AdmobConfig::AdsConfig iOSTestConfig;

  std::deque<Ad> readyRewardedAds;
  Ad loadingRewardedAd;
  Ad loadingInterstitialAd;
  std::deque<Ad> loadedInterstitialAds;
  Core::Ref<Core::Promise<Core::RewardedShowResult>> rewardedShowPromise;
  Core::Ref<Core::Promise<>> interstitialPromise;
  std::string currentPlacementId;
  bool rewardEarned = false;
  Core::StatefulEvent<bool> bannerShown{false};
  std::shared_ptr<packages::ad_network::BannerView> banner;

  Core::EventSource<const std::string&> onShowStarted;
  Core::EventSource<> onAdLoaded;
  Core::EventSource<const std::string&> onSuccessfully;
  Core::EventSource<const std::string&> onClosed;
  Core::EventSource<const std::string&> onAttemptToShow;
  Core::EventSource<> onAdRequested;
  Core::EventSource<> onAdLoadingFailed;
  Core::EventSource<const Core::RewardedAdErrorArgs&> onError;
  Core::EventSource<> onInterstitialWatched;
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Ads
