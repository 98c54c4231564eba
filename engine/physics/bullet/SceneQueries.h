#pragma once

#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/QueryFilter.h"
#include "engine/physics/bullet/ShapeBuilder.h"
#include "engine/physics/bullet/StaticColliderTree.h"

#include <vector>

namespace engine {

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
///
/// Rays find static colliders through a tree of their own, kept in step with the scene and built again on the first
/// query after one of them changed; everything else is found in the broadphase's trees. Either way gives the same
/// answers.
class SceneQueries {
 public:
  /// Where rays look for static colliders.
  enum class StaticSearch {
    QueryTree,        ///< the queries' own tree (the fast way)
    BroadphaseTrees,  ///< the broadphase's trees, with everything else
  };

  explicit SceneQueries(const PhysicsScene& scene, StaticSearch search = StaticSearch::QueryTree)
      : scene(scene), search(search) {}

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
  /// Finds the nearest hit into `closest`, or every hit into `all` (one of them is null); false when there is none.
  bool RayHits(const btVector3& origin, const btVector3& direction, float maxDistance, const QueryFilter& filter,
               SceneHit* closest, std::vector<SceneHit>* all) const;
  std::vector<SceneHit> CastHits(const ShapeDesc& shape, const btTransform& start, const btVector3& direction,
                                 float maxDistance, const QueryFilter& filter, bool closestOnly) const;
  float ClampDistance(const btVector3& origin, float maxDistance) const;
  const StaticColliderTree& StaticTree() const;
  /// Calls `visit(proxy, volume)` for each proxy whose broadphase leaf overlaps `bounds`, as the broadphase's own
  /// box test would, leaving out what `filter` passes no collider of when the static tree is searched.
  template <class Visit>
  void WalkBoxes(const btDbvtVolume& bounds, const QueryFilter& filter, Visit& visit) const;
  /// The query shape built from `shape`, kept for the next query.
  const BuiltShape& QueryShape(const ShapeDesc& shape) const;

  const PhysicsScene& scene;
  StaticSearch search;
  mutable StaticColliderTree staticTree;  ///< a cache of the scene's static colliders, brought up to date on use
  mutable ShapeDesc lastQueryDesc;
  mutable BuiltShape lastQueryShape;
};

}  // namespace engine
