#pragma once

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "engine/events/ScopedSubscription.h"
#include "services/ads/AdsMediatorConfig.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Ads {
/// The game's one `IAdsManager`. It owns no ad network: it creates the ad-network modules its configuration names,
/// one after another in that order, re-raises all their events as its own, and hands every show to the first of
/// them that has an ad ready. A module that cannot be created, or is no `IAdsManager`, is logged and skipped, so the
/// start-up always completes. In the editor every rewarded show succeeds at once. Main thread only.
class AdsMediator : public Core::Module, public Core::IAdsManager {
 public:
  using Configurable = AdsMediatorConfig;

  /// Without `config` the module reads its configuration link when initialisation begins.
  explicit AdsMediator(std::shared_ptr<AdsMediatorConfig> config = nullptr) : config(std::move(config)) {}
  /// The module as a module manifest makes it: configured by `configLink`.
  explicit AdsMediator(const Core::ModuleConfigLink& configLink) { SetConfig(configLink); }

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
  /// Reaches the first ad-network module only.
  void SetBannerShown(bool shown) override;
  /// `NotReady` when no module has an ad ready; never rejects of its own.
  Core::Ref<Core::IPromise<Core::RewardedShowResult>> ShowRewarded(const std::string& placementId) override;
  /// With no ad ready the first module takes the request all the same (its loading window waits); false with none.
  Core::Ref<Core::IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& placementId) override;
  /// Rejects, with an error that carries no message, when no module has an interstitial ready.
  Core::Ref<Core::IPromise<>> ShowInterstitial(const std::string& placementId) override;
  bool IsInterstitialReady() override;
  bool IsBannerEnabled() const override;

  /// The ad-network modules created so far, in configuration order.
  const std::vector<Core::IAdsManager*>& Managers() const { return managers; }

 protected:
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  void CreateManager(std::size_t index, const Core::Ref<Core::Promise<>>& done);
  void Adopt(Core::IAdsManager& manager);
  Core::IAdsManager* FirstRewardedReady();

  std::shared_ptr<AdsMediatorConfig> config;
  Core::StatefulEvent<bool> bannerShown{false};
  std::vector<Core::IAdsManager*> managers;
  std::vector<engine::ScopedSubscription> forwarded;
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
