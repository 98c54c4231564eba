#pragma once

#include "rewards/facade/IZentavoFacade.h"

namespace ZentavoSDK {

/// The game's facade over the running SDK: each call goes to the same operation of `Zentavo`. `Zentavo::Init` installs
/// it in `ZentavoFacade` once the SDK is ready.
class ZentavoSdkFacade final : public IZentavoFacade {
 public:
  Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedAd(const std::string& placement,
                                                                   bool showInterstitialAfter) override;
  Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placement) override;
  Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAfterRewardedAdRefused(
      const std::string& placement) override;
  void SetBannerShown(bool shown) override;
  bool IsInterstitialReady() override;
  bool IsRewardedReady() override;
  Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, int amount) override;
  Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, int amount) override;
  void ShowRateUsWindow() override;
};

}  // namespace ZentavoSDK
