#pragma once

#include "engine/math/Mathf.h"

namespace engine {

/// A 2D vector or point. == is exact; use Approximately() for the tolerant comparison.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  /// Below this magnitude Normalized() gives the zero vector.
  static constexpr float kEpsilon = 1e-5f;
  /// Below this product of squared magnitudes Angle() gives 0.
  static constexpr float kEpsilonNormalSqrt = 1e-15f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero;
  static const Vector2 one;
  static const Vector2 up;
  static const Vector2 down;
  static const Vector2 left;
  static const Vector2 right;
  static const Vector2 positiveInfinity;
  static const Vector2 negativeInfinity;

  /// Component by index 0..1; throws std::out_of_range otherwise.
  float& operator[](int index);
  float operator[](int index) const;

  constexpr void Set(float newX, float newY) {
    x = newX;
    y = newY;
  }
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  /// Unit vector in the same direction, or zero when the magnitude is at most kEpsilon.
  Vector2 Normalized() const;
  /// Normalises in place (zero when tiny, like Normalized()).
  void Normalize() { *this = Normalized(); }

  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
  /// Component-wise product and quotient.
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr Vector2 operator/(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  /// Exact component comparison.
  friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

  /// True when the squared distance is below tolerance^2 (the default matches the engine's vector ==).
  static bool Approximately(Vector2 a, Vector2 b, float tolerance = kEpsilon) {
    return (a - b).SqrMagnitude() < tolerance * tolerance;
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  /// Factor clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  /// Moves at most maxDistanceDelta toward target, never past it.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  /// Vector form of Mathf::SmoothDamp: the change is limited in length and the target is never passed.
  static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime);
  /// Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vector2 from, Vector2 to);
  /// Angle() with the sign of the rotation from `from` to `to` (positive counter-clockwise).
  static float SignedAngle(Vector2 from, Vector2 to);
  /// Mirrors inDirection on the line with normal inNormal (a unit vector).
  static constexpr Vector2 Reflect(Vector2 inDirection, Vector2 inNormal) {
    const float factor = -2.0f * Dot(inNormal, inDirection);
    return {factor * inNormal.x + inDirection.x, factor * inNormal.y + inDirection.y};
  }
  /// The vector turned 90 degrees counter-clockwise.
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static constexpr Vector2 Min(Vector2 a, Vector2 b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
  static constexpr Vector2 Max(Vector2 a, Vector2 b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
  /// The vector shortened to maxLength when longer.
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};
inline constexpr Vector2 Vector2::positiveInfinity{Mathf::Infinity, Mathf::Infinity};
inline constexpr Vector2 Vector2::negativeInfinity{Mathf::NegativeInfinity, Mathf::NegativeInfinity};

}  // namespace engine
