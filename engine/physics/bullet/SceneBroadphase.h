#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include <cstdint>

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

  /// Changes whenever a static proxy is created or destroyed, has its bounds set, or moves into the fixed tree: every
  /// change to which static proxies there are and to the volumes of their leaves.
  uint64_t StaticVersion() const { return staticVersion; }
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

  uint64_t staticVersion = 0;
  int movingInFixedTree = 0;
};

}  // namespace engine
