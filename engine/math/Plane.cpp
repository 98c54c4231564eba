/*
 * Builds planes with a normalised normal and intersects them with rays.
 */
#include "engine/math/Plane.h"

namespace engine {

// The normal member is initialised first, so distance uses the unit normal.
Plane::Plane(const Vector3& inNormal, const Vector3& point)
    : normal(inNormal.Normalized()), distance(-Vector3::Dot(normal, point)) {}

// d is not rescaled: normal (0, 2, 0) with d = -4 means y = 4.
Plane::Plane(const Vector3& inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(Vector3::Cross(b - a, c - a).Normalized()), distance(-Vector3::Dot(normal, a)) {}

Plane Plane::Flipped() const {
  Plane result;
  result.normal = -normal;
  result.distance = -distance;
  return result;
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.Direction(), normal);
  const float toPlane = -Vector3::Dot(ray.Origin(), normal) - distance;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = toPlane / along;
  // An origin on the plane gives 0 and counts as a miss.
  return enter > 0.0f;
}

}  // namespace engine
