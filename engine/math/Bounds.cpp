/*
 * Implements the box's point, box and ray queries and the operations that grow it. The tests work
 * on corners derived from center and extents, so nothing else has to be kept in step. Encapsulate
 * writes back through SetMinMax and may move the centre, while Expand changes only the extents.
 * SqrDistance builds on ClosestPoint, and the shorter IntersectRay on the one that reports a
 * distance.
 */
#include "engine/math/Bounds.h"

#include <utility>

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
  const Vector3 min = Min();
  const Vector3 max = Max();
  return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y && point.z >= min.z &&
         point.z <= max.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 min = Min(), max = Max();
  const Vector3 otherMin = other.Min(), otherMax = other.Max();
  return min.x <= otherMax.x && max.x >= otherMin.x && min.y <= otherMax.y && max.y >= otherMin.y &&
         min.z <= otherMax.z && max.z >= otherMin.z;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(Min(), point), Vector3::Max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough, since an axis-aligned box that holds both also holds what
  // lies between them.
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
  const float half = amount * 0.5f;
  extents += Vector3{half, half, half};
}

void Bounds::Expand(const Vector3& amount) { extents += amount * 0.5f; }

Vector3 Bounds::ClosestPoint(const Vector3& point) const {
  const Vector3 min = Min(), max = Max();
  return {Mathf::Clamp(point.x, min.x, max.x), Mathf::Clamp(point.y, min.y, max.y),
          Mathf::Clamp(point.z, min.z, max.z)};
}

float Bounds::SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).SqrMagnitude(); }

bool Bounds::IntersectRay(const Ray& ray) const {
  float distance = 0.0f;
  return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the entry is the latest of the per-axis entries, the exit the earliest of the exits.
  const Vector3 min = Min(), max = Max();
  const Vector3& origin = ray.Origin();
  const Vector3& direction = ray.Direction();
  float entry = Mathf::NegativeInfinity;
  float exit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    // A ray parallel to this pair of faces never crosses them, and 0 / 0 would give NaN for an
    // origin on a face, so the origin's position alone decides.
    if (d == 0.0f) {
      if (o < min[axis] || o > max[axis]) return false;
      continue;
    }
    float t0 = (min[axis] - o) / d;
    float t1 = (max[axis] - o) / d;
    // A ray running in the negative direction meets the max face first: for a box from 1 to 2,
    // origin 5 and direction -1, t0 is 4 and t1 is 3.
    if (t0 > t1) std::swap(t0, t1);
    entry = Mathf::Max(entry, t0);
    exit = Mathf::Min(exit, t1);
    if (entry > exit) return false;
  }
  if (exit < 0.0f) return false;  // the box is behind the origin
  distance = Mathf::Max(entry, 0.0f);
  return true;
}

}  // namespace engine
