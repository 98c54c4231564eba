/*
 * Forwards each call to the installed facade, or answers at once when there is none. The pointer
 * is read anew on every call and is not owned, so whoever installed a facade must uninstall it
 * before destroying it.
 */
#include "rewards/facade/ZentavoFacade.h"

#include "core/promises/Promise.h"

namespace ZentavoSDK {

using Corvane::Core::IPromise;
using Corvane::Core::MakeError;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

namespace {
constexpr const char* notRunning = "The rewards SDK is not running";
}  // namespace

Ref<IPromise<bool>> ZentavoFacade::ShowRewardedAd(const std::string& placement, bool showInterstitialAfter) {
  // Resolves with false instead of rejecting, so a caller that handles only the result still
  // learns that no reward was earned.
  if (current_ == nullptr) return Promise<bool>::Resolved(false);
  return current_->ShowRewardedAd(placement, showInterstitialAfter);
}

Ref<IPromise<>> ZentavoFacade::ShowInterstitial(const std::string& placement) {
  if (current_ == nullptr) return Promise<>::Rejected(MakeError(notRunning));
  return current_->ShowInterstitial(placement);
}

Ref<IPromise<>> ZentavoFacade::ShowInterstitialAfterRewardedAdRefused(const std::string& placement) {
  if (current_ == nullptr) return Promise<>::Rejected(MakeError(notRunning));
  return current_->ShowInterstitialAfterRewardedAdRefused(placement);
}

void ZentavoFacade::SetBannerShown(bool shown) {
  // Without a facade the request is dropped, not remembered: a banner asked for before the
  // installation must be asked for again.
  if (current_ != nullptr) current_->SetBannerShown(shown);
}

bool ZentavoFacade::IsInterstitialReady() { return current_ != nullptr && current_->IsInterstitialReady(); }

bool ZentavoFacade::IsRewardedReady() { return current_ != nullptr && current_->IsRewardedReady(); }

Ref<IPromise<>> ZentavoFacade::IncrementQuest(const std::string& id, int amount) {
  // The rejection tells the caller that `amount` was not recorded; nothing is queued for later.
  if (current_ == nullptr) return Promise<>::Rejected(MakeError(notRunning));
  return current_->IncrementQuest(id, amount);
}

Ref<IPromise<>> ZentavoFacade::IncrementAchievement(const std::string& id, int amount) {
  if (current_ == nullptr) return Promise<>::Rejected(MakeError(notRunning));
  return current_->IncrementAchievement(id, amount);
}

void ZentavoFacade::ShowRateUsWindow() {
  if (current_ != nullptr) current_->ShowRateUsWindow();
}

}  // namespace ZentavoSDK
