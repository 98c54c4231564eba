/*
 * Implements the 3D vector operations, from normalising and spherical interpolation to damping,
 * angles and projection. Spherical interpolation treats length and direction separately: it lerps
 * the lengths and rotates the first direction about an axis perpendicular to both inputs, with
 * fallbacks where no such axis can be computed reliably. Smooth damping keeps its state in the
 * caller's velocity, which has to be carried from one step to the next.
 */
#include "engine/math/Vector3.h"

#include <stdexcept>

namespace engine {

namespace {

// Rodrigues rotation of v about the unit axis by `radians`.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // The terms are the turned perpendicular part and the kept part along the axis. A non-unit axis
  // would distort the length of the result.
  return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.0f - c));
}

// Some unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
  constexpr float kInvSqrt2 = 0.7071067811865476f;
  // Picks the pair of components whose squares sum to at least about one half, so the root below
  // never nears zero. For n = (0, 0, 1) this branch gives (0, -1, 0).
  if (std::fabs(n.z) > kInvSqrt2) {
    const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
    return {0.0f, -n.z * k, n.y * k};
  }
  const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
  return {-n.y * k, n.x * k, 0.0f};
}

}  // namespace

float& Vector3::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    default:
      throw std::out_of_range("Vector3 index out of range");
  }
}

float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

Vector3 Vector3::Normalized() const {
  const float magnitude = Magnitude();
  return magnitude > kEpsilon ? *this / magnitude : zero;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
  const float aMagnitude = a.Magnitude();
  const float bMagnitude = b.Magnitude();
  // A vector this short has no dependable direction to rotate, and dividing by its magnitude could
  // yield NaN.
  if (aMagnitude < kEpsilon || bMagnitude < kEpsilon) return LerpUnclamped(a, b, t);
  const float magnitude = Mathf::LerpUnclamped(aMagnitude, bMagnitude, t);
  const Vector3 aUnit = a / aMagnitude;
  const float cosine = Dot(a, b) / (aMagnitude * bMagnitude);
  // Nearly parallel vectors, within about a quarter of a degree, have a cross product too small to
  // give a stable axis; a straight lerp is practically the same there.
  if (cosine > 1.0f - kEpsilon) return LerpUnclamped(a, b, t);
  // Opposite vectors also have a vanishing cross product, but lerping would pass through zero
  // length, so a half turn about a chosen perpendicular is used.
  if (cosine < -1.0f + kEpsilon) {
    return RotateAbout(aUnit, AnyPerpendicular(aUnit), Mathf::PI * t) * magnitude;
  }
  // The operand order matters: about Cross(a, b) a positive angle turns a toward b, while the
  // reverse order would turn it away.
  const Vector3 axis = Cross(a, b).Normalized();
  // From (2, 0, 0) to (0, 4, 0) at t = 0.5 the axis is (0, 0, 1), the turn 45 degrees and the
  // length 3, giving about (2.12, 2.12, 0).
  return RotateAbout(aUnit, axis, std::acos(cosine) * t) * magnitude;
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  const Vector3 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // A negative step must not reach the squared comparison, which would ignore its sign; it falls
  // through and moves away from the target.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A polynomial approximation of exp(-x): at x = 1 it gives about 0.3683, against 0.3679.
  const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const Vector3 originalTarget = target;
  Vector3 change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  const float sqrChange = change.SqrMagnitude();
  // Limits how far the target may appear to be: maxSpeed 10 with smoothTime 0.5 caps the change at
  // 5 units. An infinite maxSpeed leaves it unlimited.
  if (sqrChange > maxChange * maxChange) change = change / std::sqrt(sqrChange) * maxChange;
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * k;
  Vector3 output = target + (change + temp) * k;
  // Snap when this step would carry past the real target (velocity set directly: no NaN on a zero step).
  if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
    output = originalTarget;
    currentVelocity = zero;
  }
  return output;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
  const float denominator = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
  if (denominator < kEpsilonNormalSqrt) return 0.0f;
  const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // From forward to right about up, the cross product is (0, 1, 0) and the result +90; swapping
  // the vectors gives -90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
  const float sqrMagnitude = Dot(onNormal, onNormal);
  if (sqrMagnitude < Mathf::Epsilon) return zero;
  // Dividing by the squared length normalises both uses of onNormal without a root: (3, 4, 0) onto
  // (0, 2, 0) gives 8 / 4 = 2, hence (0, 4, 0).
  return onNormal * (Dot(v, onNormal) / sqrMagnitude);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
  const float sqrMagnitude = Dot(planeNormal, planeNormal);
  if (sqrMagnitude < Mathf::Epsilon) return v;
  return v - planeNormal * (Dot(v, planeNormal) / sqrMagnitude);
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
  const float sqrMagnitude = v.SqrMagnitude();
  // The strict comparison returns a zero vector unchanged, so the division never sees a zero
  // length.
  if (sqrMagnitude > maxLength * maxLength) return v / std::sqrt(sqrMagnitude) * maxLength;
  return v;
}

}  // namespace engine
