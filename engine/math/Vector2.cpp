/*
 * Implements the 2D vector operations that need a square root, trigonometry or a bounds check.
 * They are stateless except for smooth damping, whose velocity lives with the caller and must be
 * passed back in on the next step. Lengths are mostly compared as squares, so the root is taken
 * only when a division needs it.
 */
#include "engine/math/Vector2.h"

#include <stdexcept>

namespace engine {

float& Vector2::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    default:
      throw std::out_of_range("Vector2 index out of range");
  }
}

// The cast only reuses the bounds-checked switch; the returned reference is read and never
// written.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

Vector2 Vector2::Normalized() const {
  const float magnitude = Magnitude();
  return magnitude > kEpsilon ? *this / magnitude : zero;
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Squaring loses the sign, so negative steps are excluded here: at distance 1 a step of -2 would
  // otherwise pass 1 <= 4 and snap, instead of moving away. The zero test also prevents a division
  // by zero below.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector2 originalTarget = target;
  Vector2 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrChange = change.SqrMagnitude();
  if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
  // Rebuilt from the limited change so that target + change equals current; a zero deltaTime then
  // returns current.
  target = current - change;
  const Vector2 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * k;
  Vector2 output = target + (change + temp) * k;
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqrMagnitude = v.SqrMagnitude();
  if (sqrMagnitude > maxLength * maxLength) return v / std::sqrt(sqrMagnitude) * maxLength;
  return v;
}

}  // namespace engine
