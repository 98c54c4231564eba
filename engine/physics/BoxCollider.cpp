/*
 * Keeps a box size and turns it, with the object's scale, into a shape of half extents.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/ShapeDesc.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  size_ = size;
  // The size reaches the physics shape only through MakeShape, so a change has to mark the shape
  // dirty.
  MarkShapeDirty();
}

ShapeDesc BoxCollider::MakeShape(const Vector3& absScale) const {
  // Size (2, -1, 4) at scale (1, 3, 1) gives (2, 3, 4) and half extents (1, 1.5, 2).
  return ShapeDesc::Box(ToBullet(Vector3::Scale(absScale, size_)).absolute() * 0.5f);
}

void BoxCollider::Describe(FieldVisitor& visitor) {
  Collider::Describe(visitor);
  visitor.Field("size", size_);
}

}  // namespace engine
