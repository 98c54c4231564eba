#pragma once

#include "engine/random/RandomService.h"

#include <cstdint>
#include <vector>

namespace engine {
/// Static access to the current random service, so that engine and game code share one seeded sequence.
/// The current service is the process default (seed 0) until SetCurrent installs another. Main thread only.
class Random {
 public:
  static RandomService& Current();
  /// Installs a service (kept by the caller, who must reset it before destroying the service);
  /// nullptr restores the process default.
  static void SetCurrent(RandomService* service);

  static void Seed(std::uint64_t seed) { Current().Seed(seed); }
  static int Range(int minInclusive, int maxExclusive) { return Current().Range(minInclusive, maxExclusive); }
  static int RangeInclusive(int minInclusive, int maxInclusive) {
    return Current().RangeInclusive(minInclusive, maxInclusive);
  }
  static float Range(float minInclusive, float maxInclusive) { return Current().Range(minInclusive, maxInclusive); }
  static float Value() { return Current().Value(); }
  static Vector2 InsideUnitCircle() { return Current().InsideUnitCircle(); }
  static Vector3 InsideUnitSphere() { return Current().InsideUnitSphere(); }
  static Vector3 OnUnitSphere() { return Current().OnUnitSphere(); }

  template <typename T>
  static void Shuffle(std::vector<T>& items) {
    Current().Shuffle(items);
  }

  template <typename T>
  static T Pick(const std::vector<T>& items) {
    return Current().Pick(items);
  }
};
}  // namespace engine
