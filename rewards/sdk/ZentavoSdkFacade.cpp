/*
 * Forwards each call of the game's facade to the static `Zentavo` function of the same name,
 * passing the arguments on unchanged and keeping no state of its own.
 */
#include "rewards/sdk/ZentavoSdkFacade.h"

#include "rewards/sdk/Zentavo.h"

namespace ZentavoSDK {

using Corvane::Core::IPromise;
using Corvane::Core::Ref;

// The promise is returned without being awaited, so the caller gets the bool outcome, or the
// failure, straight from `Zentavo`.
Ref<IPromise<bool>> ZentavoSdkFacade::ShowRewardedAd(const std::string& placement, bool showInterstitialAfter) {
  return Zentavo::ShowRewardedAd(placement, showInterstitialAfter);
}

Ref<IPromise<>> ZentavoSdkFacade::ShowInterstitial(const std::string& placement) {
  return Zentavo::ShowInterstitial(placement);
}

Ref<IPromise<>> ZentavoSdkFacade::ShowInterstitialAfterRewardedAdRefused(const std::string& placement) {
  return Zentavo::ShowInterstitialAfterRewardedAdRefused(placement);
}

void ZentavoSdkFacade::SetBannerShown(bool shown) { Zentavo::SetBannerShown(shown); }

bool ZentavoSdkFacade::IsInterstitialReady() { return Zentavo::IsInterstitialReady(); }

bool ZentavoSdkFacade::IsRewardedReady() { return Zentavo::IsRewardedReady(); }

// `amount` is not range-checked here: zero or a negative number reaches `Zentavo` as given.
Ref<IPromise<>> ZentavoSdkFacade::IncrementQuest(const std::string& id, int amount) {
  return Zentavo::IncrementQuest(id, amount);
}

Ref<IPromise<>> ZentavoSdkFacade::IncrementAchievement(const std::string& id, int amount) {
  return Zentavo::IncrementAchievement(id, amount);
}

void ZentavoSdkFacade::ShowRateUsWindow() { Zentavo::ShowRateUsWindow(); }

}  // namespace ZentavoSDK
