#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// An axis-aligned box given by its centre and half-size (extents).
struct Bounds {
  Vector3 center;
  Vector3 extents;

  constexpr Bounds() = default;
  /// From centre and full size.
  constexpr Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  constexpr Vector3 Size() const { return extents * 2.0f; }
  constexpr void SetSize(const Vector3& size) { extents = size * 0.5f; }
  constexpr Vector3 Min() const { return center - extents; }
  constexpr Vector3 Max() const { return center + extents; }
  /// Moves one corner, keeping the other.
  constexpr void SetMin(const Vector3& value) { SetMinMax(value, Max()); }
  constexpr void SetMax(const Vector3& value) { SetMinMax(Min(), value); }
  constexpr void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  /// Inclusive on every face.
  bool Contains(const Vector3& point) const;
  /// True when the closed boxes share at least a point.
  bool Intersects(const Bounds& other) const;
  /// Grows to include the point.
  void Encapsulate(const Vector3& point);
  /// Grows to include the other box.
  void Encapsulate(const Bounds& other);
  /// Grows the size by `amount` on each axis (half of it on each side).
  void Expand(float amount);
  void Expand(const Vector3& amount);
  /// The point of the box nearest to `point` (the point itself when inside).
  Vector3 ClosestPoint(const Vector3& point) const;
  /// Squared distance from the point to the box; 0 inside.
  float SqrDistance(const Vector3& point) const;
  bool IntersectRay(const Ray& ray) const;
  /// Distance along the ray to where it enters the box; 0 when the origin is inside.
  bool IntersectRay(const Ray& ray, float& distance) const;

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace engine
