#pragma once

#include "core/modules/ModuleConfig.h"

#include <string>

namespace Corvane::Ads {
/// The settings of an AppLovin MAX ad-network module. No such module is part of the game; the settings are kept so
/// that configuration assets naming them still load.
class AppLovinMaxConfig : public Core::ModuleConfig {
 public:
  std::string key;
  bool useBanner = false;
  std::string rewardedId;
  std::string interstitialId;
  std::string bannerId;
  bool showMediationDebugger = true;
  /// Seconds.
  float minTimeBetweenLoadingAttempts = 3;

  ENGINE_RECORD_DERIVED(AppLovinMaxConfig, Core::ModuleConfig, key, useBanner, rewardedId, interstitialId, bannerId,
                        showMediationDebugger, minTimeBetweenLoadingAttempts)
};
}  // namespace Corvane::Ads
