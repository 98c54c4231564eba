/*
 * Places a collider's box in the world once, at construction, and answers geometric questions from
 * the stored matrices. Queries bring points into the box's own space, where it is axis-aligned;
 * distances are then measured between world points.
 */
#include "race/levelcheck/LevelBox.h"

#include <cmath>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/math/Ray.h"

using engine::Vector3;

LevelBox::LevelBox(std::string piece, const engine::Transform& transform, const Vector3& center, const Vector3& size,
                   bool ground)
    : piece_(std::move(piece)),
      ground_(ground),
      local_(center, size),
      localToWorld_(transform.LocalToWorldMatrix()),
      worldToLocal_(localToWorld_.Inverse()),
      scale_(transform.LossyScale()) {
  const Vector3 worldCenter = WorldCenter();
  // The absolute parts of the three half axes add up to the world half size. A 2 by 2 box turned
  // 45 degrees about z has half axes (0.71, 0.71) and (-0.71, 0.71), so it reaches 1.41 in x and
  // y.
  Vector3 reach = Vector3::zero;
  for (int axis = 0; axis < 3; ++axis) {
    const Vector3 half = HalfAxis(axis);
    reach = reach + Vector3(std::abs(half.x), std::abs(half.y), std::abs(half.z));
  }
  world_ = engine::Bounds(worldCenter, reach * 2.0f);
}

Vector3 LevelBox::WorldCenter() const { return localToWorld_.MultiplyPoint3x4(local_.center); }

Vector3 LevelBox::HalfAxis(int axis) const {
  Vector3 half = Vector3::zero;
  half[axis] = local_.extents[axis];
  return localToWorld_.MultiplyVector(half);
}

float LevelBox::Distance(const Vector3& point) const {
  const Vector3 local = worldToLocal_.MultiplyPoint3x4(point);
  return Vector3::Distance(point, localToWorld_.MultiplyPoint3x4(local_.ClosestPoint(local)));
}

bool LevelBox::Crosses(const Vector3& from, const Vector3& to, float margin) const {
  // Tested in the box's own space, where it is axis-aligned; the margin is turned into local units per axis.
  engine::Bounds bounds = local_;
  // On an axis scaled by 2, a margin of 0.1 is 0.05 local units. The clamp keeps thin boxes from
  // getting negative extents.
  bounds.extents = Vector3::Max(
      bounds.extents - Vector3(margin / std::abs(scale_.x), margin / std::abs(scale_.y), margin / std::abs(scale_.z)),
      Vector3::zero);
  const Vector3 localFrom = worldToLocal_.MultiplyPoint3x4(from);
  const Vector3 localTo = worldToLocal_.MultiplyPoint3x4(to);
  const float length = Vector3::Distance(localFrom, localTo);
  if (length <= 0.0f) return bounds.Contains(localFrom);
  float entry = 0.0f;
  // A ray has no end, so a hit beyond the segment's length is dropped.
  return bounds.IntersectRay(engine::Ray(localFrom, localTo - localFrom), entry) && entry <= length;
}
