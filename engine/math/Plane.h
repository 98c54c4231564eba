#pragma once

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

/// The plane Dot(normal, p) + distance = 0 with a unit normal; the normal side is the positive side.
struct Plane {
  Vector3 normal = Vector3::up;
  float distance = 0.0f;

  constexpr Plane() = default;
  /// Through `point` with the given normal (normalised).
  Plane(const Vector3& inNormal, const Vector3& point);
  /// With the given normal (normalised) and signed distance term d.
  Plane(const Vector3& inNormal, float d);
  /// Through three points; the normal is Normalized(Cross(b - a, c - a)).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c);

  /// Signed distance of a point: positive on the normal side.
  float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal, point) + distance; }
  /// True when the point is strictly on the normal side.
  bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
  bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
  Vector3 ClosestPointOnPlane(const Vector3& point) const { return point - normal * GetDistanceToPoint(point); }
  /// The same plane facing the other way.
  Plane Flipped() const;
  /// Distance along the ray to the plane in `enter`. False when the ray is parallel (enter = 0) or the plane is
  /// behind the origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
