#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>
#include <vector>

namespace engine {

/// Bullet's two-tree broadphase, unchanged in what it does, telling the scene's queries what they need to keep their
/// own tree over the static colliders in step with it.
///
/// A static collider is one whose Bullet object is flagged static: it never moves unless the scene moves it. Bullet
/// keeps a proxy in its dynamic tree while its bounds keep being set, and moves it to its fixed tree once they have
/// rested for two steps. Objects of bodies have their bounds set every step and so never rest, unless Bullet stops
/// updating them (bounds too large to track).
class SceneBroadphase final : public btDbvtBroadphase {
 public:
  /// Whether the proxy's object is a static collider's.
  static bool IsStatic(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->isStaticObject();
  }

  /// What happened to a static proxy: created, its leaf's volume changed (bounds set, or moved into the fixed tree),
  /// or destroyed. A destroyed proxy's address may come back for a new one.
  struct StaticChange {
    enum class Kind : uint8_t { Added, Moved, Removed };
    const btBroadphaseProxy* proxy = nullptr;
    Kind kind = Kind::Added;
  };
  /// The changes to static proxies, in order, since the list last started afresh.
  const std::vector<StaticChange>& StaticChanges() const { return staticChanges; }
  /// Changes whenever the list of changes starts afresh (it is kept from growing without end), so that whoever follows
  /// it takes every static proxy in anew.
  uint64_t StaticChangesEpoch() const { return staticChangesEpoch; }
  /// Proxies of objects that are not static and sit in the fixed tree; almost always none.
  int MovingProxiesInFixedTree() const { return movingInFixedTree; }

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  /// Called before a proxy leaves the fixed tree or is destroyed.
  void LeavingFixedTree(const btDbvtProxy& proxy);
  void Record(const btBroadphaseProxy* proxy, StaticChange::Kind kind);

  std::vector<StaticChange> staticChanges;
  uint64_t staticChangesEpoch = 0;
  int movingInFixedTree = 0;
};

}  // namespace engine
