#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

namespace ZentavoSDK {

/// The rewards SDK's settings asset ("Configs/ZentavoConfig"): the interstitial pacing, with its own values for the
/// players of some countries.
class ZentavoConfig : public engine::ScriptableObject {
 public:
  /// Where the settings live among the resources.
  static constexpr std::string_view resourcePath = "Configs/ZentavoConfig";

  /// How often an interstitial follows a rewarded advert. A value of 0 or less switches that interstitial off.
  struct InterstitialsConfig {
    /// One interstitial per this many refused rewarded adverts.
    std::int32_t adFrequencyAfterRewardedAdRefused = 1;
    /// One interstitial per this many rewarded adverts that asked for one.
    std::int32_t adFrequencyAfterRewardedAd = 1;

    ENGINE_RECORD(InterstitialsConfig, adFrequencyAfterRewardedAdRefused, adFrequencyAfterRewardedAd)
  };

  /// Wallet countries, compared as exact text, that get `customInterstitialsConfig`.
  std::vector<std::string> customCountries;
  InterstitialsConfig customInterstitialsConfig;
  InterstitialsConfig defaultInterstitialsConfig;

  ENGINE_RECORD(ZentavoConfig, customCountries, customInterstitialsConfig, defaultInterstitialsConfig)
};

}  // namespace ZentavoSDK
