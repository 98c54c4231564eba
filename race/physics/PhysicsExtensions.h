#pragma once

#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "race/physics/AscendingDistanceComparer.h"

/// Physics queries shaped like an existing collider: the collider is converted to its world-space shape (position,
/// rotation and the absolute scale of its object applied) and the engine's ordinary query runs with that shape, mask
/// and trigger option. Casts, like the engine's, ignore what the shape already overlaps at its start (the collider
/// itself included); overlaps find the collider itself.
class PhysicsExtensions {
 public:
  using Triggers = engine::QueryTriggerInteraction;
  static constexpr int defaultCastMask = engine::Physics::DefaultRaycastLayers;
  static constexpr int defaultOverlapMask = engine::Physics::AllLayers;
  static constexpr float infinity = engine::Physics::Infinity;

  /// Orders hits nearest first (`SortClosestToFurthest`).
  static inline const AscendingDistanceComparer ascendDistance{};

  // World-space shapes.
  /// Centre, half extents (size × absolute scale × 0.5) and world rotation of the box.
  static void ToWorldSpaceBox(const engine::BoxCollider& box, engine::Vector3& center, engine::Vector3& halfExtents,
                              engine::Quaternion& orientation);
  /// Centre and radius (radius × the largest absolute scale component) of the sphere.
  static void ToWorldSpaceSphere(const engine::SphereCollider& sphere, engine::Vector3& center, float& radius);
  /// The capsule's two end-sphere centres and radius in world space. The height follows the scale along the
  /// capsule's axis and the radius the larger of the two others; a capsule shorter than its diameter is a sphere
  /// (both points at the centre).
  static void ToWorldSpaceCapsule(const engine::CapsuleCollider& capsule, engine::Vector3& point0,
                                  engine::Vector3& point1, float& radius);

  // Box.
  static bool BoxCast(const engine::BoxCollider& box, const engine::Vector3& direction, float maxDistance = infinity,
                      int layerMask = defaultCastMask, Triggers triggers = Triggers::UseGlobal);
  static bool BoxCast(const engine::BoxCollider& box, const engine::Vector3& direction, engine::RaycastHit& hit,
                      float maxDistance = infinity, int layerMask = defaultCastMask,
                      Triggers triggers = Triggers::UseGlobal);
  static std::vector<engine::RaycastHit> BoxCastAll(const engine::BoxCollider& box, const engine::Vector3& direction,
                                                    float maxDistance = infinity, int layerMask = defaultCastMask,
                                                    Triggers triggers = Triggers::UseGlobal);
  static int BoxCastNonAlloc(const engine::BoxCollider& box, const engine::Vector3& direction,
                             std::span<engine::RaycastHit> results, float maxDistance = infinity,
                             int layerMask = defaultCastMask, Triggers triggers = Triggers::UseGlobal);
  static bool CheckBox(const engine::BoxCollider& box, int layerMask = defaultCastMask,
                       Triggers triggers = Triggers::UseGlobal);
  static std::vector<engine::Collider*> OverlapBox(const engine::BoxCollider& box, int layerMask = defaultOverlapMask,
                                                   Triggers triggers = Triggers::UseGlobal);
  static int OverlapBoxNonAlloc(const engine::BoxCollider& box, std::span<engine::Collider*> results,
                                int layerMask = defaultOverlapMask, Triggers triggers = Triggers::UseGlobal);

  // Sphere.
  static bool SphereCast(const engine::SphereCollider& sphere, const engine::Vector3& direction,
                         engine::RaycastHit& hit, float maxDistance = infinity, int layerMask = defaultCastMask,
                         Triggers triggers = Triggers::UseGlobal);
  static std::vector<engine::RaycastHit> SphereCastAll(const engine::SphereCollider& sphere,
                                                       const engine::Vector3& direction, float maxDistance = infinity,
                                                       int layerMask = defaultCastMask,
                                                       Triggers triggers = Triggers::UseGlobal);
  static int SphereCastNonAlloc(const engine::SphereCollider& sphere, const engine::Vector3& direction,
                                std::span<engine::RaycastHit> results, float maxDistance = infinity,
                                int layerMask = defaultCastMask, Triggers triggers = Triggers::UseGlobal);
  static bool CheckSphere(const engine::SphereCollider& sphere, int layerMask = defaultCastMask,
                          Triggers triggers = Triggers::UseGlobal);
  static std::vector<engine::Collider*> OverlapSphere(const engine::SphereCollider& sphere,
                                                      int layerMask = defaultOverlapMask,
                                                      Triggers triggers = Triggers::UseGlobal);
  static int OverlapSphereNonAlloc(const engine::SphereCollider& sphere, std::span<engine::Collider*> results,
                                   int layerMask = defaultOverlapMask, Triggers triggers = Triggers::UseGlobal);

  // Capsule.
  static bool CapsuleCast(const engine::CapsuleCollider& capsule, const engine::Vector3& direction,
                          engine::RaycastHit& hit, float maxDistance = infinity, int layerMask = defaultCastMask,
                          Triggers triggers = Triggers::UseGlobal);
  static std::vector<engine::RaycastHit> CapsuleCastAll(const engine::CapsuleCollider& capsule,
                                                        const engine::Vector3& direction, float maxDistance = infinity,
                                                        int layerMask = defaultCastMask,
                                                        Triggers triggers = Triggers::UseGlobal);
  static int CapsuleCastNonAlloc(const engine::CapsuleCollider& capsule, const engine::Vector3& direction,
                                 std::span<engine::RaycastHit> results, float maxDistance = infinity,
                                 int layerMask = defaultCastMask, Triggers triggers = Triggers::UseGlobal);
  static bool CheckCapsule(const engine::CapsuleCollider& capsule, int layerMask = defaultCastMask,
                           Triggers triggers = Triggers::UseGlobal);
  /// The colliders overlapping the capsule now.
  static std::vector<engine::Collider*> OverlapCapsule(const engine::CapsuleCollider& capsule,
                                                       int layerMask = defaultCastMask,
                                                       Triggers triggers = Triggers::UseGlobal);
  static int OverlapCapsuleNonAlloc(const engine::CapsuleCollider& capsule, std::span<engine::Collider*> results,
                                    int layerMask = defaultOverlapMask, Triggers triggers = Triggers::UseGlobal);
  /// As `OverlapCapsule` with the capsule moved by `offset` (the collider itself stays where it is).
  static std::vector<engine::Collider*> OverlapCapsuleMoved(const engine::CapsuleCollider& capsule,
                                                            const engine::Vector3& offset,
                                                            int layerMask = defaultCastMask,
                                                            Triggers triggers = Triggers::UseGlobal);

  // Small helpers.
  static engine::Vector3 AbsVec3(const engine::Vector3& v);
  static float MaxVec3(const engine::Vector3& v);
  /// Sorts the first `hitCount` hits nearest first; a negative count sorts them all, 0 (or an empty span) nothing.
  static void SortClosestToFurthest(std::span<engine::RaycastHit> hits, int hitCount = -1);
};
