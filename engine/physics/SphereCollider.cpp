/*
 * Supplies a collider's sphere shape from its radius and scale, marking the shape dirty when the
 * radius changes.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/bullet/ShapeDesc.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  MarkShapeDirty();
}

ShapeDesc SphereCollider::MakeShape(const Vector3& absScale) const {
  // Radius -0.5 with scale (1, 3, 2) gives 0.5 * 3 = 1.5.
  return ShapeDesc::Sphere(std::fabs(radius_) * std::max({absScale.x, absScale.y, absScale.z}));
}

void SphereCollider::Describe(FieldVisitor& visitor) {
  Collider::Describe(visitor);
  visitor.Field("radius", radius_);
}

}  // namespace engine
