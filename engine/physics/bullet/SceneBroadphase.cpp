#include "engine/physics/bullet/SceneBroadphase.h"

namespace engine {

btBroadphaseProxy* SceneBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                                           collisionFilterMask, dispatcher);
  if (IsStatic(proxy)) Record(proxy, StaticChange::Kind::Added);
  return proxy;
}

void SceneBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  LeavingFixedTree(*static_cast<btDbvtProxy*>(proxy));
  if (IsStatic(proxy)) Record(proxy, StaticChange::Kind::Removed);
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void SceneBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                              btDispatcher* dispatcher) {
  // Setting bounds always brings a proxy back into the dynamic tree.
  LeavingFixedTree(*static_cast<btDbvtProxy*>(proxy));
  if (IsStatic(proxy)) Record(proxy, StaticChange::Kind::Moved);
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void SceneBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The pass below moves into the fixed tree every proxy of the stage it is about to start, rebuilding the leaves of
  // static ones from their bounds.
  for (const btDbvtProxy* proxy = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT]; proxy; proxy = proxy->links[1]) {
    if (IsStatic(proxy)) {
      Record(proxy, StaticChange::Kind::Moved);
    } else {
      ++movingInFixedTree;
    }
  }
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void SceneBroadphase::Record(const btBroadphaseProxy* proxy, StaticChange::Kind kind) {
  // A scene that keeps changing static colliders would grow the list without end: past this, starting afresh costs
  // less than following it.
  constexpr std::size_t longest = 4096;
  if (staticChanges.size() >= longest) {
    staticChanges.clear();
    ++staticChangesEpoch;
    return;
  }
  staticChanges.push_back({proxy, kind});
}

void SceneBroadphase::LeavingFixedTree(const btDbvtProxy& proxy) {
  if (proxy.stage == STAGECOUNT && !IsStatic(&proxy)) --movingInFixedTree;
}

}  // namespace engine
