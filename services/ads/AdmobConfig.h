#pragma once

#include "core/interfaces/AdBannerPosition.h"
#include "core/modules/ModuleConfig.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::Ads {
/// The ad-network module's settings. Switch `useTestAds` off to show the ad units of `androidConfig`.
class AdmobConfig : public Core::ModuleConfig {
 public:
  /// One set of ad units.
  struct AdsConfig {
    /// The app's id with the ad network; the network's own set-up reads it, this module does not.
    std::string appId;
    std::string rewardedAdUnitId;
    std::string interstitialUnitId;
    std::string bannerUnitId;
    Core::AdBannerPosition bannerPosition = Core::AdBannerPosition::Top;

    ENGINE_RECORD(AdsConfig, appId, rewardedAdUnitId, interstitialUnitId, bannerUnitId, bannerPosition)
  };

  /// A rewarded load starts only while fewer ready rewarded ads than this are cached.
  std::int32_t rewardedCacheSize = 3;
  /// The same for interstitial ads.
  std::int32_t interstitialCacheSize = 3;
  /// Seconds of real time before a failed load is tried again.
  float loadDelayAfterLoadingFailure = 5;
  /// Use the network's test ad units in place of `androidConfig`.
  bool useTestAds = true;
  /// Whether this module shows a banner at all.
  bool showBanner = false;
  AdsConfig androidConfig;
  AdsConfig iOSConfig;

  ENGINE_RECORD_DERIVED(AdmobConfig, Core::ModuleConfig, rewardedCacheSize, interstitialCacheSize,
                        loadDelayAfterLoadingFailure, useTestAds, showBanner, androidConfig, iOSConfig)
};
}  // namespace Corvane::Ads
