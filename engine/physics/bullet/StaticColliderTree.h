#pragma once

#include "engine/physics/bullet/BroadphaseRay.h"
#include "engine/physics/bullet/QueryFilter.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

class SceneBroadphase;

/// A bounding-volume tree over the broadphase leaves of the static colliders, built for queries only: nodes in one
/// array with each node's two children side by side, and leaves that hold a proxy with its broadphase leaf's volume
/// as it stands. A walk takes exactly the proxies a walk of the broadphase's own trees would take, under the same
/// tests on the same volumes; only the order differs.
///
/// Kept in step by its owner before each query (see SceneBroadphase::StaticChanges): a proxy that moved has its leaf
/// and the nodes above it bounded again; a proxy removed leaves an empty item behind; a proxy added waits in a short
/// list of its own, walked item by item, until there are enough of those, or of empty items, to build the tree anew.
class StaticColliderTree {
 public:
  using Bounds = std::array<btVector3, 2>;  ///< min, max

  /// Brings the tree up to date with the broadphase's static proxies: takes in the changes since the last update, or
  /// builds it anew when they are too many to follow.
  void Update(const SceneBroadphase& broadphase);

  /// Calls `visit(proxy)` for every static proxy whose broadphase leaf `ray` crosses and that has a collider `filter`
  /// passes, nearest boxes first, skipping every box the ray enters beyond `cutoff()`: a distance that may only shrink
  /// as the walk goes on. A box holds the shape of each collider in it (as the ray tests see it) with room to spare, so
  /// a collider it skips can only be hit farther away than the cutoff.
  template <class Visit, class Cutoff>
  void WalkRay(const BroadphaseRay& ray, const QueryFilter& filter, Visit& visit, Cutoff& cutoff) const;

  /// Calls `visit(proxy)` for every static proxy whose broadphase leaf `ray` crosses and that has a collider `filter`
  /// passes.
  template <class Visit>
  void WalkRay(const BroadphaseRay& ray, const QueryFilter& filter, Visit& visit) const {
    auto never = [] { return std::numeric_limits<btScalar>::infinity(); };
    WalkRay(ray, filter, visit, never);
  }

  /// Calls `visit(proxy, volume)` for every static proxy whose broadphase leaf overlaps `bounds` (Bullet's box test)
  /// and that has a collider `filter` passes, with the leaf's volume.
  template <class Visit>
  void WalkBox(const btDbvtVolume& bounds, const QueryFilter& filter, Visit& visit) const;

  std::size_t ProxyCount() const { return items.size(); }
  std::size_t NodeCount() const { return nodes.size(); }

  /// Room each box keeps around the shapes in it and their broadphase leaves (whose bounds may be exactly the
  /// shape's: a flat mesh has flat bounds), so that a ray's point at any distance a shape test gives lies well inside.
  static constexpr btScalar shapeRoom = 0.02f;
  /// A ray no longer than this meets inner nodes by its bounds alone (BroadphaseRay::Reaches): its bounds are tight,
  /// the slab test would rarely drop more, and its nodes count as entered at 0, so it is never cut off early.
  static constexpr btScalar shortRay = 8.0f;
  /// The tree is never deeper than this, so a walk's stack has a fixed size.
  static constexpr int maxDepth = 48;

 private:
  /// The layers of the solid colliders and of the triggers below a node or in an item, as QueryFilter::LayerBit.
  struct Layers {
    uint32_t solid = 0;
    uint32_t trigger = 0;
  };
  struct Node {
    btVector3 bounds[2];  ///< min, max: every item's leaf volume and its collider's shape with room to spare
    uint32_t first = 0;   ///< internal node: the first of its two children; leaf: its first item
    uint32_t count = 0;   ///< leaf: number of items; 0 for an internal node
    Layers layers;
  };
  struct Item {
    btVector3 volume[2];  ///< the broadphase leaf's volume, min and max
    const btBroadphaseProxy* proxy = nullptr;
    Layers layers;
  };

  template <class Passes, class Visit, class Cutoff>
  void WalkTree(const BroadphaseRay& ray, Passes& passes, Visit& visit, Cutoff& cutoff) const;
  static Item MakeItem(const btBroadphaseProxy* proxy, Bounds& box);
  void Rebuild(const SceneBroadphase& broadphase);
  void Build(std::vector<Item> found, std::vector<Bounds> boxes);
  /// Bounds the item's leaf and every node above it again.
  void Refit(uint32_t item);

  std::vector<Node> nodes;        ///< the root first
  std::vector<uint32_t> parents;  ///< of each node; the root's is itself
  std::vector<Item> items;
  std::vector<Bounds> itemBoxes;   ///< each item's share of its leaf node's box
  std::vector<uint32_t> itemNode;  ///< the leaf node of each item
  std::unordered_map<const btBroadphaseProxy*, uint32_t> itemOf;
  std::vector<Item> added;  ///< proxies added since the tree was built
  uint32_t emptyItems = 0;
  uint64_t epoch = 0;
  std::size_t changesSeen = 0;
  bool built = false;
  std::vector<uint32_t> stale;  ///< items to work out again at the end of an update
};

template <class Visit, class Cutoff>
void StaticColliderTree::WalkRay(const BroadphaseRay& ray, const QueryFilter& filter, Visit& visit,
                                 Cutoff& cutoff) const {
  auto passes = [&](const Layers& layers) { return filter.PassesAny(layers.solid, layers.trigger); };
  WalkTree(ray, passes, visit, cutoff);
  for (const Item& item : added) {
    btScalar itemEntry = 0.0f;
    if (passes(item.layers) && ray.Crosses(item.volume, itemEntry)) visit(item.proxy);
  }
}

template <class Passes, class Visit, class Cutoff>
void StaticColliderTree::WalkTree(const BroadphaseRay& ray, Passes& passes, Visit& visit, Cutoff& cutoff) const {
  if (nodes.empty() || !passes(nodes[0].layers)) return;
  struct Pending {
    uint32_t node;
    btScalar entry;
  };
  std::array<Pending, maxDepth + 2> stack;
  int size = 0;
  btScalar entry = 0.0f;
  if (!ray.Crosses(nodes[0].bounds, entry)) return;
  stack[size++] = {0, entry};
  while (size > 0) {
    const Pending pending = stack[--size];
    const btScalar limit = cutoff();
    // Rounding in the shape tests and the box tests is far below the room boxes keep around shapes; the slack only
    // widens that margin for rays far from the origin.
    if (pending.entry > limit && pending.entry > limit + (0.01f + 1e-4f * (limit + ray.scale))) continue;
    const Node& node = nodes[pending.node];
    if (node.count > 0) {
      for (uint32_t i = node.first; i < node.first + node.count; ++i) {
        btScalar itemEntry = 0.0f;
        if (passes(items[i].layers) && ray.Crosses(items[i].volume, itemEntry)) visit(items[i].proxy);
      }
      continue;
    }
    btScalar entryA = 0.0f, entryB = 0.0f;
    const Node& a = nodes[node.first];
    const Node& b = nodes[node.first + 1];
    const bool slabs = ray.length > shortRay;
    const bool crossesA = passes(a.layers) && (slabs ? ray.Crosses(a.bounds, entryA) : ray.Reaches(a.bounds));
    const bool crossesB = passes(b.layers) && (slabs ? ray.Crosses(b.bounds, entryB) : ray.Reaches(b.bounds));
    if (crossesA && crossesB) {
      // The nearer child goes on top.
      if (entryA <= entryB) {
        stack[size++] = {node.first + 1, entryB};
        stack[size++] = {node.first, entryA};
      } else {
        stack[size++] = {node.first, entryA};
        stack[size++] = {node.first + 1, entryB};
      }
    } else if (crossesA) {
      stack[size++] = {node.first, entryA};
    } else if (crossesB) {
      stack[size++] = {node.first + 1, entryB};
    }
  }
}

template <class Visit>
void StaticColliderTree::WalkBox(const btDbvtVolume& bounds, const QueryFilter& filter, Visit& visit) const {
  auto passes = [&](const Layers& layers) { return filter.PassesAny(layers.solid, layers.trigger); };
  auto item = [&](const Item& it) {
    if (!passes(it.layers)) return;
    const btDbvtVolume volume = btDbvtVolume::FromMM(it.volume[0], it.volume[1]);
    if (Intersect(volume, bounds)) visit(it.proxy, volume);
  };
  if (!nodes.empty()) {
    std::array<uint32_t, maxDepth + 2> stack;
    int size = 0;
    stack[size++] = 0;
    while (size > 0) {
      const Node& node = nodes[stack[--size]];
      if (!passes(node.layers) || !Intersect(btDbvtVolume::FromMM(node.bounds[0], node.bounds[1]), bounds)) continue;
      if (node.count > 0) {
        for (uint32_t i = node.first; i < node.first + node.count; ++i) item(items[i]);
        continue;
      }
      stack[size++] = node.first + 1;
      stack[size++] = node.first;
    }
  }
  for (const Item& it : added) item(it);
}

}  // namespace engine
