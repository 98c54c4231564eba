#include "engine/math/Mathf.h"

namespace engine {

float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float originalTarget = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * k;
  float output = target + (change + temp) * k;
  // Snap when this step would carry past the real target. The velocity is then 0; it is set directly
  // rather than as (output - target) / deltaTime so a zero time step cannot make it NaN.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = 0.0f;
  }
  return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
  target = current + DeltaAngle(current, target);
  return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::Round(float value) {
  const float rounded = std::round(value);  // halves away from zero
  if (std::fabs(value - std::trunc(value)) == 0.5f) {
    return 2.0f * std::round(value * 0.5f);  // the even neighbour: value * 0.5 is a quarter, never a half
  }
  return rounded;
}

int Mathf::ToIntSaturated(float integral) {
  if (std::isnan(integral)) return 0;
  if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (integral < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(integral);
}

float Mathf::GammaToLinearSpace(float value) {
  if (value <= 0.04045f) return value / 12.92f;
  return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
  if (value <= 0.0031308f) return value * 12.92f;
  return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
