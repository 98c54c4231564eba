/*
 * Converts linear progress into eased progress with a closed-form equation chosen by `Ease`.
 * `Evaluate` keeps no state and doesn't clamp `t`, which the equations expect between 0 and 1.
 * Results may leave that range for the back and elastic families, so code that uses them must
 * accept values below 0 and above 1. The helpers supply the bounce curves and the elastic phase.
 */
#include "packages/tween/Easing.h"

#include <cmath>

namespace packages::tween {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float OutBounce(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// The outward bounce turned around in both time and value, so it starts at 1 - 1 = 0.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

/// The elastic phase shift for an amplitude and a period.
float ElasticShift(float& amplitude, float period) {
  if (amplitude < 1.0f) {
    // Written back through the reference, so the caller scales its wave by the raised amplitude
    // too. The quarter period equals what the arcsine formula gives for an amplitude of 1.
    amplitude = 1.0f;
    return period / 4.0f;
  }
  // Picks the shift at which amplitude times sine is 1, which lets the outward wave begin at 0.
  // The arcsine needs an amplitude of at least 1.
  return period / kTwoPi * std::asin(1.0f / amplitude);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshoot) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    case Ease::Unset:
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // Doubling splits the range into an inward and an outward half: 0.75 becomes 1.5, then 0.5
      // after the subtraction, and yields 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      // The second half now runs from -1 to 0, so the cube plus 2, halved, climbs from 0.5 to 1.
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      t -= 2.0f;
      // An even power loses the sign of `t`, so the whole expression is negated to keep the curve
      // rising.
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0f;
      return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
      // The power alone would give 1/1024 at the start, so 0 is returned exactly.
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
      // A `t` above 1 would make the root's argument negative and the result NaN.
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
      t -= 1.0f;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      // For the elastic family `overshoot` serves as the amplitude, and values under 1 act as 1.
      float amplitude = overshoot;
      const float period = 0.3f;
      float shift = ElasticShift(amplitude, period);
      t -= 1.0f;
      return -(amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / period));
    }
    case Ease::OutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      float amplitude = overshoot;
      const float period = 0.3f;
      float shift = ElasticShift(amplitude, period);
      return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      float amplitude = overshoot;
      const float period = 0.3f * 1.5f;
      float shift = ElasticShift(amplitude, period);
      // Progress now runs from -1 to 1: the wave grows up to 0 and decays after it, and both
      // halves meet at 0.5.
      t = t * 2.0f - 1.0f;
      if (t < 0.0f) return -0.5f * amplitude * std::pow(2.0f, 10.0f * t) * std::sin((t - shift) * kTwoPi / period);
      return amplitude * std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * kTwoPi / period) * 0.5f + 1.0f;
    }
    case Ease::InBack:
      // Goes negative before rising: with an overshoot of 1, a `t` of 0.25 gives 0.0625 * -0.5 =
      // -0.03125. An overshoot of 0 leaves a plain cubic.
      return t * t * ((overshoot + 1.0f) * t - overshoot);
    case Ease::OutBack:
      t -= 1.0f;
      return t * t * ((overshoot + 1.0f) * t + overshoot) + 1.0f;
    case Ease::InOutBack: {
      // Both halves must use the same scaled value; they then meet at 0.5 whatever the overshoot
      // is.
      float s = overshoot * 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? InBounce(t * 2.0f) * 0.5f : OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // Reached only by a value outside the enumerators, which is then treated as linear.
  return t;
}

}  // namespace packages::tween
