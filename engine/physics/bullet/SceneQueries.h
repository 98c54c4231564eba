#pragma once

#include "engine/physics/bullet/PhysicsScene.h"

#include <vector>

namespace engine {

struct QueryFilter {
  uint32_t layerMask = ~(1u << 2);  ///< every layer but "ignore raycast"
  bool hitTriggers = true;
};

struct SceneHit {
  ColliderKey collider = 0;
  float distance = 0.0f;  ///< along the query direction, from the origin (rays) or the start pose (casts)
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 0, 0};  ///< surface normal of the collider that was hit
  int triangleIndex = -1;     ///< mesh colliders only
};

/// Ray, shape-cast and overlap queries against a PhysicsScene as it stands now.
///
/// A ray that starts inside a collider does not hit that collider, and a mesh is hit only from its front faces. A
/// cast ignores every collider its shape overlaps at the start pose. Results that tie on distance are ordered by
/// collider key, so every query answers the same way for the same scene.
class SceneQueries {
 public:
  explicit SceneQueries(const PhysicsScene& scene) : scene(scene) {}

  /// `direction` need not be unit length; a zero direction hits nothing.
  bool Raycast(const btVector3& origin, const btVector3& direction, float maxDistance, const QueryFilter& filter,
               SceneHit* hit) const;
  /// Sorted by distance.
  std::vector<SceneHit> RaycastAll(const btVector3& origin, const btVector3& direction, float maxDistance,
                                   const QueryFilter& filter) const;

  /// Sweeps `shape` (world dimensions) from `start` along `direction`.
  bool Cast(const ShapeDesc& shape, const btTransform& start, const btVector3& direction, float maxDistance,
            const QueryFilter& filter, SceneHit* hit) const;
  std::vector<SceneHit> CastAll(const ShapeDesc& shape, const btTransform& start, const btVector3& direction,
                                float maxDistance, const QueryFilter& filter) const;

  /// Colliders that overlap or touch `shape` at `pose`, in key order.
  std::vector<ColliderKey> Overlap(const ShapeDesc& shape, const btTransform& pose, const QueryFilter& filter) const;

  /// A capsule whose cap centres are `p0` and `p1`, as a y-axis shape and the pose that puts it there.
  static ShapeDesc CapsuleBetween(const btVector3& p0, const btVector3& p1, float radius);
  static btTransform CapsulePose(const btVector3& p0, const btVector3& p1);

 private:
  std::vector<SceneHit> RayHits(const btVector3& origin, const btVector3& direction, float maxDistance,
                                const QueryFilter& filter, bool closestOnly) const;
  std::vector<SceneHit> CastHits(const ShapeDesc& shape, const btTransform& start, const btVector3& direction,
                                 float maxDistance, const QueryFilter& filter, bool closestOnly) const;
  float ClampDistance(const btVector3& origin, float maxDistance) const;

  const PhysicsScene& scene;
};

}  // namespace engine
