#pragma once

namespace engine {

/// One key of an `AnimationCurve`: a value at a time, with the curve's slope on each side of the key (value units
/// per time unit). An infinite tangent on either side of a segment makes that segment hold the left key's value.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
  constexpr Keyframe(float keyTime, float keyValue, float in, float out)
      : time(keyTime), value(keyValue), inTangent(in), outTangent(out) {}

  friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

}  // namespace engine
