#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace engine {
/// One seeded random generator (PCG32, XSH-RR) with its own distributions, so that a seed gives the same
/// sequence on every compiler and standard library. Main thread only.
class RandomService {
 public:
  explicit RandomService(std::uint64_t seed = 0) { Seed(seed); }

  /// Restarts the sequence: the same seed always gives the same draws.
  void Seed(std::uint64_t seed);

  /// Next raw 32-bit draw; every other method is built on it.
  std::uint32_t NextUInt32();

  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive
  /// (no draw is taken then).
  int Range(int minInclusive, int maxExclusive);
  /// Uniform integer in [minInclusive, maxInclusive]; minInclusive when maxInclusive <= minInclusive.
  int RangeInclusive(int minInclusive, int maxInclusive);
  /// Uniform real between the two bounds, both included; the bounds may come in either order.
  float Range(float minInclusive, float maxInclusive);
  /// Uniform real in [0, 1], both ends included (2^24 evenly spaced values).
  float Value();

  /// Uniform point in the unit disc (boundary included).
  Vector2 InsideUnitCircle();
  /// Uniform point in the unit ball (boundary included).
  Vector3 InsideUnitSphere();
  /// Uniform direction: a point on the unit sphere.
  Vector3 OnUnitSphere();

  /// Uniform index in [0, count); 0 when count is 0.
  std::size_t Index(std::size_t count);

  /// Fisher-Yates shuffle in place: for n from the size down to 2, swaps element n-1 with a uniform
  /// index below n. Fewer than two elements are left as they are, without a draw.
  template <typename T>
  void Shuffle(std::span<T> items) {
    for (std::size_t n = items.size(); n >= 2; --n) {
      const std::size_t k = Index(n);
      using std::swap;
      swap(items[k], items[n - 1]);
    }
  }

  template <typename T>
  void Shuffle(std::vector<T>& items) {
    Shuffle(std::span<T>(items));
  }

  /// A uniformly chosen element (a copy); a default-constructed T for an empty list, without a draw.
  template <typename T>
  T Pick(const std::vector<T>& items) {
    if (items.empty()) return T{};
    return items[Index(items.size())];
  }

 private:
  std::uint32_t Below(std::uint32_t bound);

  std::uint64_t state = 0;
  std::uint64_t increment = 0;
};
}  // namespace engine
