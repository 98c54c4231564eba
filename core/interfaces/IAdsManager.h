#pragma once

#include "core/events/HandlerList.h"
#include "core/events/IStatefulEvent.h"
#include "core/interfaces/RewardedAdErrorArgs.h"
#include "core/interfaces/RewardedShowResult.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <string>

namespace Corvane::Core {
/// Rewarded, interstitial and banner adverts. Handlers with a text receive the placement id.
class IAdsManager : public virtual IModule {
 public:
  /// A banner is on screen.
  virtual IStatefulEvent<bool>& BannerShown() = 0;
  virtual HandlerList<const std::string&>& OnRewardedShowStarted() = 0;
  virtual HandlerList<>& OnRewardedAdLoaded() = 0;
  /// The player earned the reward.
  virtual HandlerList<const std::string&>& OnRewardedSuccessfully() = 0;
  virtual HandlerList<const std::string&>& OnRewardedClosed() = 0;
  /// A rewarded advert was asked for.
  virtual HandlerList<const std::string&>& OnRewardedAttemptToShow() = 0;
  /// A rewarded advert was requested from the network.
  virtual HandlerList<>& OnRewardedAdRequested() = 0;
  virtual HandlerList<>& OnRewardedAdLoadingFailed() = 0;
  /// A rewarded advert failed to show.
  virtual HandlerList<const RewardedAdErrorArgs&>& OnRewardedError() = 0;
  /// An interstitial advert was closed after showing.
  virtual HandlerList<>& OnInterstitialWatched() = 0;
  virtual bool IsRewardedReady() = 0;
  virtual void SetBannerShown(bool shown) = 0;
  virtual Ref<IPromise<RewardedShowResult>> ShowRewarded(const std::string& placementId) = 0;
  /// Shows a loading window while an advert loads, then the advert; true when the reward was earned.
  virtual Ref<IPromise<bool>> ShowRewardedWithLoadingWindow(const std::string& placementId) = 0;
  /// Resolves once the interstitial has been closed; rejects when none is ready.
  virtual Ref<IPromise<>> ShowInterstitial(const std::string& placementId) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsBannerEnabled() const = 0;
};
}  // namespace Corvane::Core
