#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"

/// Physics queries shaped like an existing collider: the collider is converted to its world-space shape (position,
/// rotation and the absolute scale of its object applied) and the engine's ordinary query runs with that shape.
class PhysicsExtensions {
 public:
  /// The capsule's two end-sphere centres and radius in world space. The height follows the scale along the
  /// capsule's axis and the radius the larger of the two others; a capsule shorter than its diameter is a sphere
  /// (both points at the centre).
  static void ToWorldSpaceCapsule(const engine::CapsuleCollider& capsule, engine::Vector3& point0,
                                  engine::Vector3& point1, float& radius);

  /// The colliders overlapping the capsule now.
  static std::vector<engine::Collider*> OverlapCapsule(
      const engine::CapsuleCollider& capsule, int layerMask = engine::Physics::DefaultRaycastLayers,
      engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);
  /// As `OverlapCapsule` with the capsule moved by `offset` (the collider itself stays where it is).
  static std::vector<engine::Collider*> OverlapCapsuleMoved(
      const engine::CapsuleCollider& capsule, const engine::Vector3& offset,
      int layerMask = engine::Physics::DefaultRaycastLayers,
      engine::QueryTriggerInteraction triggers = engine::QueryTriggerInteraction::UseGlobal);

  static engine::Vector3 AbsVec3(const engine::Vector3& v);
  static float MaxVec3(const engine::Vector3& v);
};
