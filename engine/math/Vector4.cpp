/*
 * Checked component access, plus the operations that divide by a length, each of which handles a
 * zero length before dividing.
 */
#include "engine/math/Vector4.h"

#include <stdexcept>

namespace engine {

float& Vector4::operator[](int index) {
  switch (index) {
    case 0:
      return x;
    case 1:
      return y;
    case 2:
      return z;
    case 3:
      return w;
    default:
      throw std::out_of_range("Vector4 index out of range");
  }
}

// The cast only reuses the checked switch; the reference is read at once and returned by value, so
// constants such as zero stay unmodified.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

Vector4 Vector4::Normalized() const {
  const float magnitude = Magnitude();
  return magnitude > kEpsilon ? *this / magnitude : zero;
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
  const Vector4 toTarget = target - current;
  const float sqrDistance = toTarget.SqrMagnitude();
  // Returning target itself avoids dividing by zero and overshooting; a negative delta skips the
  // second test and moves away from target.
  if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
    return target;
  }
  return current + toTarget / std::sqrt(sqrDistance) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& a, const Vector4& b) {
  const float sqrMagnitude = Dot(b, b);
  if (sqrMagnitude < Mathf::Epsilon) return zero;
  return b * (Dot(a, b) / sqrMagnitude);
}

}  // namespace engine
