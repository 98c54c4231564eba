#include "race/physics/PhysicsExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

using engine::Vector3;

Vector3 PhysicsExtensions::AbsVec3(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

float PhysicsExtensions::MaxVec3(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

void PhysicsExtensions::ToWorldSpaceCapsule(const engine::CapsuleCollider& capsule, Vector3& point0, Vector3& point1,
                                            float& radius) {
  const engine::Transform& transform = *capsule.GetTransform();
  const Vector3 center = transform.TransformPoint(capsule.Center());
  const Vector3 scale = AbsVec3(transform.LossyScale());
  float height = 0.0f;
  Vector3 axis;
  switch (capsule.Direction()) {
    case 0:
      radius = std::max(scale.y, scale.z) * capsule.Radius();
      height = scale.x * capsule.Height();
      axis = transform.TransformDirection(Vector3::right);
      break;
    case 2:
      radius = std::max(scale.x, scale.y) * capsule.Radius();
      height = scale.z * capsule.Height();
      axis = transform.TransformDirection(Vector3::forward);
      break;
    default:
      radius = std::max(scale.x, scale.z) * capsule.Radius();
      height = scale.y * capsule.Height();
      axis = transform.TransformDirection(Vector3::up);
      break;
  }
  if (height < radius * 2.0f) axis = Vector3::zero;
  point0 = center + axis * (height * 0.5f - radius);
  point1 = center - axis * (height * 0.5f - radius);
}

std::vector<engine::Collider*> PhysicsExtensions::OverlapCapsule(const engine::CapsuleCollider& capsule, int layerMask,
                                                                 engine::QueryTriggerInteraction triggers) {
  return OverlapCapsuleMoved(capsule, Vector3::zero, layerMask, triggers);
}

std::vector<engine::Collider*> PhysicsExtensions::OverlapCapsuleMoved(const engine::CapsuleCollider& capsule,
                                                                      const Vector3& offset, int layerMask,
                                                                      engine::QueryTriggerInteraction triggers) {
  Vector3 point0;
  Vector3 point1;
  float radius = 0.0f;
  ToWorldSpaceCapsule(capsule, point0, point1, radius);
  return engine::Physics::OverlapCapsule(point0 + offset, point1 + offset, radius, layerMask, triggers);
}
