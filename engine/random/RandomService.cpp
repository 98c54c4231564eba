#include "engine/random/RandomService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr std::uint64_t multiplier = 6364136223846793005ULL;
// Every service draws from one fixed stream (number 54, the one of PCG's reference demonstration, whose
// published output checks this implementation), so the seed alone fixes the sequence.
constexpr std::uint64_t stream = 54;

// Uniform in [-1, 1], both ends included.
float Signed(RandomService& random) { return random.Value() * 2.0f - 1.0f; }
}  // namespace

void RandomService::Seed(std::uint64_t seed) {
  state = 0;
  increment = (stream << 1u) | 1u;
  NextUInt32();
  state += seed;
  NextUInt32();
}

std::uint32_t RandomService::NextUInt32() {
  const std::uint64_t old = state;
  state = old * multiplier + increment;
  const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<std::uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

std::uint32_t RandomService::Below(std::uint32_t bound) {
  // Lemire's multiply-and-reject: unbiased, and usually without a division.
  std::uint64_t product = static_cast<std::uint64_t>(NextUInt32()) * bound;
  auto low = static_cast<std::uint32_t>(product);
  if (low < bound) {
    const std::uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(NextUInt32()) * bound;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32u);
}

int RandomService::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + Below(span));
}

int RandomService::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  const std::int64_t span = static_cast<std::int64_t>(maxInclusive) - minInclusive + 1;
  if (span > std::numeric_limits<std::uint32_t>::max())
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + NextUInt32());
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(Below(static_cast<std::uint32_t>(span))));
}

float RandomService::Value() {
  // 24 random bits over 2^24 - 1: exactly 0 and exactly 1 are both reachable.
  return static_cast<float>(NextUInt32() >> 8u) / 16777215.0f;
}

float RandomService::Range(float minInclusive, float maxInclusive) {
  const double t = Value();
  const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t;
  const float low = std::min(minInclusive, maxInclusive);
  const float high = std::max(minInclusive, maxInclusive);
  return std::clamp(static_cast<float>(value), low, high);
}

Vector2 RandomService::InsideUnitCircle() {
  // Rejection from the square keeps the result free of library sin/cos, so it is the same everywhere.
  while (true) {
    const float x = Signed(*this);
    const float y = Signed(*this);
    if (x * x + y * y <= 1.0f) return {x, y};
  }
}

Vector3 RandomService::InsideUnitSphere() {
  while (true) {
    const float x = Signed(*this);
    const float y = Signed(*this);
    const float z = Signed(*this);
    if (x * x + y * y + z * z <= 1.0f) return {x, y, z};
  }
}

Vector3 RandomService::OnUnitSphere() {
  while (true) {
    const float x = Signed(*this);
    const float y = Signed(*this);
    const float z = Signed(*this);
    const float squared = x * x + y * y + z * z;
    // Points very near the centre have no reliable direction.
    if (squared <= 1.0f && squared > 1e-6f) {
      const float length = std::sqrt(squared);
      return {x / length, y / length, z / length};
    }
  }
}

std::size_t RandomService::Index(std::size_t count) {
  if (count <= 1) return 0;
  if (count <= std::numeric_limits<std::uint32_t>::max()) return Below(static_cast<std::uint32_t>(count));
  // Larger than any container a game holds; combine two draws and reject for uniformity.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % count;
  while (true) {
    const std::uint64_t high = NextUInt32();
    const std::uint64_t draw = (high << 32u) | NextUInt32();
    if (draw < limit) return static_cast<std::size_t>(draw % count);
  }
}
}  // namespace engine
