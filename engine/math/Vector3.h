#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A 3D vector or point. Left-handed, y up, z forward. == is exact; use Approximately() for the tolerant one.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  /// Below this magnitude Normalized() gives the zero vector.
  static constexpr float kEpsilon = 1e-5f;
  /// Below this product of squared magnitudes Angle() gives 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
  /// Implicit both ways, as 2D positions and 3D positions mix freely: z = 0 in, z dropped out.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
  constexpr operator Vector2() const { return {x, y}; }

  static const Vector3 zero;
  static const Vector3 one;
  static const Vector3 up;
  static const Vector3 down;
  static const Vector3 left;
  static const Vector3 right;
  static const Vector3 forward;
  static const Vector3 back;
  static const Vector3 positiveInfinity;
  static const Vector3 negativeInfinity;

  /// Component by index 0..2; throws std::out_of_range otherwise.
  float& operator[](int index);
  float operator[](int index) const;

  constexpr void Set(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
  }
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  /// Unit vector in the same direction, or zero when the magnitude is at most kEpsilon.
  Vector3 Normalized() const;
  /// Normalises in place (zero when tiny, like Normalized()).
  void Normalize() { *this = Normalized(); }

  constexpr Vector3& operator+=(const Vector3& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(const Vector3& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vector3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }

  friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  /// Exact component comparison.
  friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }

  /// True when the squared distance is below tolerance^2 (the default matches the engine's vector ==).
  static bool Approximately(const Vector3& a, const Vector3& b, float tolerance = kEpsilon) {
    return (a - b).SqrMagnitude() < tolerance * tolerance;
  }

  static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }
  /// Factor clamped to [0, 1].
  static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  /// Spherical interpolation: the direction turns at a constant rate while the length is lerped.
  /// Factor clamped to [0, 1]; opposite vectors turn about an arbitrary perpendicular axis.
  static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
  static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
  /// Moves at most maxDistanceDelta toward target, never past it.
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
  /// Vector form of Mathf::SmoothDamp: the change is limited in length and the target is never passed.
  static Vector3 SmoothDamp(const Vector3& current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  /// Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector3& from, const Vector3& to);
  /// Angle() with the sign of Dot(axis, Cross(from, to)); a zero dot counts as positive.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
  /// Component of v along onNormal (need not be unit); zero when onNormal is zero.
  static Vector3 Project(const Vector3& v, const Vector3& onNormal);
  /// v minus its component along planeNormal (need not be unit); v itself when planeNormal is zero.
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
  /// Mirrors inDirection on the plane with unit normal inNormal.
  static constexpr Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
  }
  /// Component-wise product.
  static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
    return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
  }
  static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
    return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
  }
  /// The vector shortened to maxLength when longer.
  static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
};

inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};
inline constexpr Vector3 Vector3::positiveInfinity{Mathf::Infinity, Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector3 Vector3::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity,
                                                   Mathf::NegativeInfinity};

}  // namespace engine
