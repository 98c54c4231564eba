/*
 * Turns a capsule's radius, height and axis into a world-size shape. The setters store a value and
 * mark the shape dirty through the base class, which tells the world; MakeShape derives the scaled
 * shape from the stored fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/bullet/ShapeDesc.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int direction) {
  if (direction < 0 || direction > 2) return;
  direction_ = direction;
  MarkShapeDirty();
}

ShapeDesc CapsuleCollider::MakeShape(const Vector3& absScale) const {
  float along = direction_ == 0 ? absScale.x : direction_ == 1 ? absScale.y : absScale.z;
  // With direction 1, scale (2, 3, 4), radius 0.5 and height 2, the radius becomes 0.5 * 4 = 2 and
  // the height 2 * 3 = 6.
  float across = direction_ == 0   ? std::max(absScale.y, absScale.z)
                 : direction_ == 1 ? std::max(absScale.x, absScale.z)
                                   : std::max(absScale.x, absScale.y);
  // The setters accept negative sizes, so the signs are dropped here.
  return ShapeDesc::Capsule(std::fabs(radius_) * across, std::fabs(height_) * along, direction_);
}

void CapsuleCollider::Describe(FieldVisitor& visitor) {
  Collider::Describe(visitor);
  visitor.Field("radius", radius_);
  visitor.Field("height", height_);
  visitor.Field("direction", direction_);
}

}  // namespace engine
