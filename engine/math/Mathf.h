#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine {

/// Scalar maths in 32-bit floats. Angles are in degrees unless a name says radians.
/// Clamp, Lerp and Round follow the game engine's conventions, which differ from <algorithm> and <cmath>
/// in the places documented below; gameplay code relies on those differences.
struct Mathf {
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();
  static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();
  static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
  static constexpr float Rad2Deg = 1.0f / Deg2Rad;
  /// The smallest positive float (a denormal, about 1.4e-45), not the machine epsilon.
  static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

  // --- Trigonometry and powers (radians) ---
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float value) { return std::asin(value); }
  static float Acos(float value) { return std::acos(value); }
  static float Atan(float value) { return std::atan(value); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Sqrt(float value) { return std::sqrt(value); }
  static float Pow(float value, float power) { return std::pow(value, power); }
  static float Exp(float power) { return std::exp(power); }
  /// Natural logarithm.
  static float Log(float value) { return std::log(value); }
  /// Logarithm of `value` in base `base`.
  static float Log(float value, float base) { return std::log(value) / std::log(base); }
  static float Log10(float value) { return std::log10(value); }

  // --- Sign, magnitude, extremes ---
  static constexpr float Abs(float value) { return value < 0.0f ? -value : (value == 0.0f ? 0.0f : value); }
  static constexpr int Abs(int value) { return value < 0 ? -value : value; }
  /// 1 for zero and positive values, -1 for negative ones (never 0).
  static constexpr float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }
  static constexpr float Min(float a, float b) { return a < b ? a : b; }
  static constexpr int Min(int a, int b) { return a < b ? a : b; }
  static constexpr float Max(float a, float b) { return a > b ? a : b; }
  static constexpr int Max(int a, int b) { return a > b ? a : b; }
  /// Smallest of the values; 0 for an empty list.
  static constexpr float Min(std::initializer_list<float> values);
  static constexpr int Min(std::initializer_list<int> values);
  /// Largest of the values; 0 for an empty list.
  static constexpr float Max(std::initializer_list<float> values);
  static constexpr int Max(std::initializer_list<int> values);

  // --- Clamping and interpolation ---
  /// Tests `value < min` first, then `value > max`: with min > max the result is min for values below min,
  /// max for values above max, and the value itself otherwise (std::clamp leaves that case undefined).
  static constexpr float Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr int Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
  }
  static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
  /// a + (b - a) * t with t clamped to [0, 1].
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  /// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  /// Maps `value` from the range [from1, to1] onto [from2, to2], not clamped: from2 + (value - from1) / (to1 - from1)
  /// * (to2 - from2) in 32-bit floats (from1 == to1 gives an infinite or NaN result).
  static constexpr float Remap(float value, float from1, float to1, float from2, float to2) {
    return from2 + (value - from1) / (to1 - from1) * (to2 - from2);
  }
  /// Lerp between two angles along the shorter way round; t clamped to [0, 1].
  static float LerpAngle(float a, float b, float t);
  /// Steps `current` toward `target` by at most `maxDelta` without passing it; a negative delta moves away.
  static constexpr float MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  /// MoveTowards for angles: takes the shorter way round and lands exactly on `target` when within reach.
  static float MoveTowardsAngle(float current, float target, float maxDelta);
  /// Hermite ease between from and to; t clamped to [0, 1].
  static constexpr float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  /// Critically damped spring toward `target` reaching it in about `smoothTime` seconds (at least 1e-4).
  /// `currentVelocity` carries state between calls. The change per call is limited to maxSpeed * smoothTime;
  /// when a step would pass the target the result is the target and the velocity becomes 0.
  static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                          float deltaTime);
  /// SmoothDamp for angles in degrees, taking the shorter way round.
  static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                               float deltaTime);

  // --- Comparison ---
  /// |b - a| < max(1e-6 * max(|a|, |b|), 8 * Epsilon): relative for large values, nearly exact near 0.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }

  // --- Wrapping and angles ---
  /// Wraps t into [0, length] (t - floor(t / length) * length), so negative t wraps from the top.
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  /// Bounces t between 0 and length: 0 at t = 0, length at t = length, back to 0 at 2 * length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - Abs(t - length);
  }
  /// Shortest signed difference target - current in degrees, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }

  // --- Rounding (half to even, as the engine's scripting runtime rounds) ---
  /// Nearest integer as float; halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
  static float Round(float value);
  /// Round() as int. NaN gives 0 and values outside the int range saturate (no undefined conversion).
  static int RoundToInt(float value) { return ToIntSaturated(Round(value)); }
  static float Floor(float value) { return std::floor(value); }
  static float Ceil(float value) { return std::ceil(value); }
  static int FloorToInt(float value) { return ToIntSaturated(std::floor(value)); }
  static int CeilToInt(float value) { return ToIntSaturated(std::ceil(value)); }

  // --- Powers of two ---
  static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
  /// Smallest power of two >= value; 0 for values <= 0.
  static constexpr int NextPowerOfTwo(int value);
  /// The nearer of the powers of two around value; the upper one on a tie; 0 for values <= 0.
  static constexpr int ClosestPowerOfTwo(int value);

  // --- Colour space (sRGB transfer curve) ---
  static float GammaToLinearSpace(float value);
  static float LinearToGammaSpace(float value);

  /// Truncates a float that already holds an integer value; NaN -> 0, out of range -> INT_MIN / INT_MAX.
  static int ToIntSaturated(float integral);
};

constexpr float Mathf::Min(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values) {
    if (v < result) result = v;
  }
  return result;
}

constexpr int Mathf::Min(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int result = *values.begin();
  for (int v : values) {
    if (v < result) result = v;
  }
  return result;
}

constexpr float Mathf::Max(std::initializer_list<float> values) {
  if (values.size() == 0) return 0.0f;
  float result = *values.begin();
  for (float v : values) {
    if (v > result) result = v;
  }
  return result;
}

constexpr int Mathf::Max(std::initializer_list<int> values) {
  if (values.size() == 0) return 0;
  int result = *values.begin();
  for (int v : values) {
    if (v > result) result = v;
  }
  return result;
}

constexpr int Mathf::NextPowerOfTwo(int value) {
  if (value <= 0) return 0;
  std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
  v |= v >> 1;
  v |= v >> 2;
  v |= v >> 4;
  v |= v >> 8;
  v |= v >> 16;
  return static_cast<int>(v + 1u);
}

constexpr int Mathf::ClosestPowerOfTwo(int value) {
  if (value <= 0) return 0;
  const int next = NextPowerOfTwo(value);
  const int previous = next >> 1;
  return (value - previous < next - value) ? previous : next;
}

}  // namespace engine
