#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A rotation as a unit quaternion (x, y, z imaginary, w real), Hamilton product.
/// Angles are in degrees. The space is left-handed with y up and z forward, so a positive angle about an axis
/// turns clockwise when looking along that axis: Euler(0, 90, 0) turns forward (0, 0, 1) to right (1, 0, 0).
/// == is exact; use Approximately() or Angle() to compare rotations.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  /// Dot products above 1 - kEpsilon count as the same rotation.
  static constexpr float kEpsilon = 1e-6f;

  /// The identity rotation.
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  /// Component by index 0..3 (x, y, z, w); throws std::out_of_range otherwise.
  float& operator[](int index);
  float operator[](int index) const;

  constexpr void Set(float newX, float newY, float newZ, float newW) {
    x = newX;
    y = newY;
    z = newZ;
    w = newW;
  }

  /// Rotation by z degrees about z, then x about x, then y about y (q = qy * qx * qz).
  static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  /// The Euler angles (degrees, each in [0, 360)) with Euler(EulerAngles()) equal to this rotation.
  /// x is read in [0, 90] or [270, 360); at x = +-90 (gimbal lock) z is 0 and y carries the whole turn.
  Vector3 EulerAngles() const;
  /// Rotation of `degrees` about `axis` (need not be unit); identity for a zero axis.
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  /// Reads back the angle in degrees (0..360) and the unit axis; axis (1, 0, 0) for the identity.
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  /// Rotation whose forward (z) axis points along `forward` and whose up (y) axis lies in the plane of forward
  /// and `up`. Identity for a zero forward; when up is parallel to forward, the shortest turn from z to forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  /// The shortest rotation turning direction `from` onto direction `to`; identity if either is zero.
  /// Opposite directions give a half turn about an axis perpendicular to `from`.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
  /// The conjugate: the inverse of a unit quaternion.
  static constexpr Quaternion Inverse(const Quaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }
  /// Spherical interpolation along the shorter arc; t clamped to [0, 1]. Result is normalised.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  /// Turns `from` toward `to` by at most maxDegreesDelta (negative turns away), not passing `to`.
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
  /// Angle in degrees (0..180) of the rotation taking a to b; 0 when they (nearly) match.
  static float Angle(const Quaternion& a, const Quaternion& b);
  static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  /// Unit-length copy; identity when the length is (nearly) zero.
  static Quaternion Normalize(const Quaternion& q);
  Quaternion Normalized() const { return Normalize(*this); }
  /// True when Dot(a, b) > 1 - kEpsilon (the engine's quaternion ==). q and -q do not count as equal here;
  /// use Angle() for that.
  static constexpr bool Approximately(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - kEpsilon; }

  /// Rotation `b` followed by rotation `a` (Hamilton product).
  friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }
  /// Rotates the point or direction v.
  friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return {(1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
            (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
            (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z};
  }
  /// Exact component comparison.
  friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
  }
};

inline constexpr Quaternion Quaternion::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
