/*
 * Declares the static entry point through which game code reaches the current physics world.
 * Settings and stepping come first, then three families of queries: casts that sweep a shape along
 * a direction, overlaps that test a fixed volume, and buffer-filling versions of both. They share
 * a pattern of trailing defaults for distance, layer mask and trigger handling. The default mask
 * differs between families, so code that switches from one to another should pass the mask itself.
 */
#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

// A declaration is enough, since this header handles colliders by pointer alone.
class Collider;

/// Global physics settings and scene queries of the current engine's PhysicsWorld.
///
/// Queries see the world as of the last physics step (or SyncTransforms). Rays hit triggers unless told otherwise
/// (QueryTriggerInteraction, QueriesHitTriggers); a ray that starts inside a collider does not hit it; sphere, box
/// and capsule casts ignore colliders they overlap at their start. The default mask leaves out layer 2, "Ignore
/// Raycast". "All" results are sorted by distance; overlaps come in the order the colliders entered the world.
class Physics {
 public:
  // A mask, not a layer number: 1 << 2 is 4, the bit of layer 2.
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  // Every bit except bit 2, so layers added to the name table later are hit without a change here.
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  // All 32 bits set, which as an int is -1.
  static constexpr int AllLayers = ~0;
  // The default reach of the casts, meaning no distance limit.
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);
  // While this is off, the world advances through explicit Simulate calls.
  static bool AutoSimulation();
  static void SetAutoSimulation(bool automatic);
  // The fallback for queries whose `triggers` argument stays at UseGlobal; another value there
  // overrides it for that one query.
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  /// Advances the world by `step` seconds at once (normally with AutoSimulation off).
  static void Simulate(float step);
  // Call this after moving a transform when a query has to see the new pose before the next
  // physics step.
  static void SyncTransforms();
  // Pass false for `ignore` to let the two layers collide again.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  // The third argument is a distance. An int converts to float silently, so Raycast(origin,
  // direction, 1 << 4) casts 16 units with the default mask; to give a mask, give the distance
  // first.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Chosen when a RaycastHit variable comes third; the distance and mask then move one place back.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Gives an empty vector when nothing is hit.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Use OverlapSphere at the origin as well if colliders touching the sphere at its start matter,
  // since the cast leaves them out.
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The orientation comes before the distance, so limiting the distance means passing an
  // orientation too, Quaternion::identity for an unturned box.
  static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation = Quaternion::identity, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation = Quaternion::identity, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Half extents run from the centre to each face: (1, 1, 1) describes a cube with sides of 2.
  static std::vector<RaycastHit> BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation = Quaternion::identity,
                                            float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// `point1` and `point2` are the centres of the capsule's two end spheres.
  static bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The capsule's full length is the distance between the points plus twice the radius: points 1
  // apart with radius 0.5 make it 2 long, the size of a default CapsuleCollider.
  static std::vector<RaycastHit> CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance = Infinity,
                                                int layerMask = DefaultRaycastLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The overlap functions default to AllLayers, so unlike the casts they report colliders on layer
  // 2 unless a mask excludes them.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = Quaternion::identity,
                                           int layerMask = AllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Takes two points and a radius, whereas a CapsuleCollider is described by its whole height.
  // Convert before testing a collider's own volume.
  static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask = AllLayers,
                                               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // The default mask is narrower than OverlapSphere's. With only a layer 2 collider in reach,
  // CheckSphere returns false while OverlapSphere, also on defaults, returns that collider.
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation = Quaternion::identity, int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // Forms that fill a caller's buffer: they return how many entries were written (at most its size), the nearest
  // hits (or the first colliders) first.
  static int RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // A return value equal to the buffer's size can mean that more hits existed; a smaller one means
  // the list is complete.
  static int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance = Infinity,
                                int layerMask = DefaultRaycastLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // `results` comes before the orientation, so the orientation can keep its default.
  static int BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation = Quaternion::identity,
                             float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 std::span<RaycastHit> results, float maxDistance = Infinity,
                                 int layerMask = DefaultRaycastLayers,
                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // Loop up to the returned count, not the span's size: entries past it are left untouched and may
  // hold pointers from an earlier call.
  static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation = Quaternion::identity, int layerMask = AllLayers,
                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  // An empty span is accepted and returns 0 whether or not anything overlaps; CheckCapsule answers
  // that question.
  static int OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, int layerMask = AllLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
