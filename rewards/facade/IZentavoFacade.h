#pragma once

#include <string>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

namespace ZentavoSDK {

/// The rewards SDK's operations that the game's bridge calls. An empty placement means the SDK's default one.
class IZentavoFacade {
 public:
  virtual ~IZentavoFacade() = default;

  /// Resolves true when the player earned the reward; after it, an interstitial when `showInterstitialAfter` and one
  /// is due.
  virtual Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedAd(const std::string& placement,
                                                                           bool showInterstitialAfter) = 0;
  /// Settles when the interstitial has closed; rejects when none can be shown.
  virtual Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placement) = 0;
  /// Resolves when an interstitial was shown; rejects when none was due or it failed.
  virtual Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAfterRewardedAdRefused(
      const std::string& placement) = 0;
  virtual void SetBannerShown(bool shown) = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsRewardedReady() = 0;
  /// Adds `amount` to a quest's or an achievement's progress; rejects before the SDK has started.
  virtual Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, int amount) = 0;
  virtual Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, int amount) = 0;
  /// Offers the rate-us window; the SDK's own rules decide whether it shows.
  virtual void ShowRateUsWindow() = 0;
};

}  // namespace ZentavoSDK
