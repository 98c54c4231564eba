#pragma once

#include <string>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "rewards/facade/IZentavoFacade.h"

namespace ZentavoSDK {

/// Where the game reaches the rewards SDK: the installed facade, or, while none is installed, the answers of an SDK
/// that has no ads module and has not started (no reward, no interstitial, nothing ready, progress refused). Every
/// promise handed out settles. Main thread only.
class ZentavoFacade {
 public:
  /// The installed facade, or null.
  static IZentavoFacade* Current() { return current_; }
  static void Install(IZentavoFacade* facade) { current_ = facade; }
  /// Uninstalls `facade` only if it is the one installed.
  static void Uninstall(IZentavoFacade* facade) {
    if (current_ == facade) current_ = nullptr;
  }

  static Corvane::Core::Ref<Corvane::Core::IPromise<bool>> ShowRewardedAd(const std::string& placement,
                                                                          bool showInterstitialAfter);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitial(const std::string& placement);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> ShowInterstitialAfterRewardedAdRefused(
      const std::string& placement);
  static void SetBannerShown(bool shown);
  static bool IsInterstitialReady();
  static bool IsRewardedReady();
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementQuest(const std::string& id, int amount);
  static Corvane::Core::Ref<Corvane::Core::IPromise<>> IncrementAchievement(const std::string& id, int amount);
  static void ShowRateUsWindow();

 private:
  static inline IZentavoFacade* current_ = nullptr;
};

}  // namespace ZentavoSDK
