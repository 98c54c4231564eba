#pragma once

#include <cstdint>

namespace packages::ad_network {
/// How the simulated network behaves. Times are seconds of real time.
struct SimulatedAdSettings {
  /// The share of loads that find an ad, 0..1.
  float fillRate = 1.0f;
  /// How long a load takes, filled or not.
  float loadLatency = 1.0f;
  /// How long a rewarded ad runs before it grants the reward.
  float rewardedDuration = 5.0f;
  /// How long an interstitial runs before its countdown ends.
  float interstitialDuration = 3.0f;
  /// Seeds the network's own generator, which decides the fill; the game's random sequence is left alone.
  std::uint64_t seed = 1;
};
}  // namespace packages::ad_network
