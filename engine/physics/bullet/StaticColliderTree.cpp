/*
 * Keeps a bounding-volume tree for ray and box queries in step with the static proxies of the
 * broadphase. Update reads the broadphase's change list from where it last stopped, then either
 * patches the touched items and refits their nodes up to the root, or turns to Rebuild. Rebuild
 * collects the static leaves from the broadphase's own trees and hands them to Build, which splits
 * them top-down into nodes. Items, their boxes and their leaf numbers share one index laid out
 * leaf by leaf, so a leaf owns a consecutive run and items must keep their places until the next
 * build.
 */
#include "engine/physics/bullet/StaticColliderTree.h"

#include "engine/physics/bullet/SceneBroadphase.h"
#include "engine/physics/bullet/SceneRecords.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace engine {

namespace {

using Box = StaticColliderTree::Bounds;

// Twelve bins leave eleven planes between them to try as a split.
constexpr int binCount = 12;
// A leaf at maxDepth may hold more than this.
constexpr uint32_t leafSize = 2;
/// Below this depth splits weigh the boxes' surfaces; deeper, they halve the items, which bounds the depth.
constexpr int surfaceSplitDepth = 32;

// Widens box in place to hold other too; growing by an Empty() box changes nothing.
void Grow(Box& box, const Box& other) {
  box[0].setMin(other[0]);
  box[1].setMax(other[1]);
}

// An inverted box, the neutral start for Grow: the first real box grown into it replaces both
// corners.
Box Empty() {
  const btScalar big = std::numeric_limits<btScalar>::max();
  return {btVector3(big, big, big), btVector3(-big, -big, -big)};
}

// Half the surface is enough, since costs are only compared with each other. An Empty() box counts
// as 0; without the test its sizes would overflow to minus infinity and their products to plus
// infinity. Checking x alone suffices, as Empty() inverts all axes together.
btScalar HalfSurface(const Box& box) {
  const btVector3 size = box[1] - box[0];
  if (size.x() < 0.0f) return 0.0f;
  return size.x() * size.y() + size.y() * size.z() + size.z() * size.x();
}

/// Bounds of where the ray tests may find the collider's surface, or an empty box for a mesh, which Bullet's own ray
/// test finds within Bullet's bounds. Bullet's bounds hold the primitives too, but for a capsule, whose axis the ray
/// test reads in its own way.
Box ShapeBounds(const SceneCollider& collider) {
  const ShapeDesc& shape = collider.settings.shape;
  const btTransform& pose = collider.worldPose;
  btVector3 extent(0, 0, 0);
  switch (shape.kind) {
    case ShapeKind::Box: {
      const btVector3 half = shape.halfExtents.absolute();
      // With the rotation's entries made absolute, each row's dot product gives the half size
      // along one world axis. A box of half extents (2, 1, 1) turned 45 degrees about z reaches
      // 0.707 * 2 + 0.707 * 1, about 2.12, along x.
      const btMatrix3x3 basis = pose.getBasis().absolute();
      extent = btVector3(basis[0].dot(half), basis[1].dot(half), basis[2].dot(half));
      break;
    }
    case ShapeKind::Sphere:
      extent.setValue(std::fabs(shape.radius), std::fabs(shape.radius), std::fabs(shape.radius));
      break;
    case ShapeKind::Capsule: {
      // Whichever axis it lies along, a capsule stays within the sphere around its centre through both cap ends.
      const btScalar reach = std::fabs(shape.radius) + std::max(shape.height * 0.5f - shape.radius, 0.0f);
      // Radius 0.5 and height 2 give 0.5 + 0.5 = 1; with a height under twice the radius only the
      // radius remains.
      extent.setValue(reach, reach, reach);
      break;
    }
    case ShapeKind::Mesh:
      return Empty();
  }
  return {pose.getOrigin() - extent, pose.getOrigin() + extent};
}

}  // namespace

// Yields two bounds: the item's volume is the broadphase leaf's exactly and decides whether a walk
// visits the proxy, while box is wider and only serves to bound the nodes. It reads through the
// proxy, which must therefore still exist.
StaticColliderTree::Item StaticColliderTree::MakeItem(const btBroadphaseProxy* proxy, Bounds& box) {
  const btDbvtVolume& volume = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
  Item item{{volume.Mins(), volume.Maxs()}, proxy, {}};
  box = {volume.Mins(), volume.Maxs()};
  const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  auto add = [&](const SceneCollider& collider) {
    const uint32_t bit = QueryFilter::LayerBit(collider.settings.layer);
    (collider.settings.isTrigger ? item.layers.trigger : item.layers.solid) |= bit;
    Grow(box, ShapeBounds(collider));
  };
  // An object tagged with one collider takes that one; otherwise the layers and shapes of all the
  // body's solids are merged into a single item. Without a tag the item has no layer bits.
  if (tag && tag->collider) {
    add(*tag->collider);
  } else if (tag) {
    for (const SceneCollider* solid : tag->body->solids) add(*solid);
  }
  box[0] -= btVector3(shapeRoom, shapeRoom, shapeRoom);
  box[1] += btVector3(shapeRoom, shapeRoom, shapeRoom);
  return item;
}

void StaticColliderTree::Update(const SceneBroadphase& broadphase) {
  using Kind = SceneBroadphase::StaticChange::Kind;
  const auto& changes = broadphase.StaticChanges();
  // changesSeen is a position within one epoch's list, so it is dropped on the first call and
  // whenever the epoch differs.
  if (!built || epoch != broadphase.StaticChangesEpoch()) {
    Rebuild(broadphase);
    return;
  }
  if (changesSeen == changes.size()) return;
  // A proxy may be destroyed after it moved, and its address given to a new one: volumes are read only once every
  // change is in, from the proxies that are still there.
  bool addedChanged = false;
  for (std::size_t i = changesSeen; i < changes.size(); ++i) {
    const auto& change = changes[i];
    auto found = itemOf.find(change.proxy);
    switch (change.kind) {
      case Kind::Added:
        // Only the proxy is recorded here; volume and layers are filled in after the whole list is
        // read.
        added.push_back({{}, change.proxy, {}});
        addedChanged = true;
        break;
      case Kind::Moved:
        // An index may land in stale several times; working it out again gives the same result.
        if (found != itemOf.end()) {
          stale.push_back(found->second);
        } else {
          addedChanged = true;
        }
        break;
      case Kind::Removed:
        if (found != itemOf.end()) {
          // The null proxy marks the slot as empty for the stale loop below, and erasing the map
          // entry lets a new proxy at the same address count as a separate one.
          items[found->second].proxy = nullptr;
          stale.push_back(found->second);
          itemOf.erase(found);
          ++emptyItems;
        } else {
          // This proxy never got into the tree, so dropping it from the waiting list is enough.
          std::erase_if(added, [&](const Item& item) { return item.proxy == change.proxy; });
        }
        break;
    }
  }
  changesSeen = changes.size();
  constexpr std::size_t fewAdded = 8;
  // The ninth waiting proxy forces a rebuild. Empty items may number 8 in a small tree and a
  // quarter of the items in a larger one: with 100 items, the 26th triggers it.
  if (added.size() > fewAdded || emptyItems > std::max<uint32_t>(8, static_cast<uint32_t>(items.size() / 4))) {
    Rebuild(broadphase);
    return;
  }
  if (addedChanged) {
    // The box is discarded, because walks test these items by volume without any node above them.
    for (Item& item : added) {
      Bounds box;
      item = MakeItem(item.proxy, box);
    }
  }
  for (uint32_t index : stale) {
    if (items[index].proxy) {
      items[index] = MakeItem(items[index].proxy, itemBoxes[index]);
    } else {
      items[index] = Item{};
      // btVector3's default constructor sets nothing, so the emptied slot needs its inverted
      // volume written explicitly.
      items[index].volume[0] = Empty()[0];
      items[index].volume[1] = Empty()[1];
      itemBoxes[index] = Empty();
    }
    // If another item of the same leaf is still stale, its old box is used here and its own refit
    // corrects the nodes afterwards.
    Refit(index);
  }
  stale.clear();
}

void StaticColliderTree::Rebuild(const SceneBroadphase& broadphase) {
  // The walk below takes in the present state, so every change listed so far counts as seen.
  epoch = broadphase.StaticChangesEpoch();
  changesSeen = broadphase.StaticChanges().size();
  built = true;
  added.clear();
  stale.clear();
  emptyItems = 0;

  std::vector<Item> found;
  std::vector<Bounds> boxes;
  std::vector<const btDbvtNode*> stack;
  // Bullet places leaves in its two trees by how recently they moved, not by object type, so both
  // are searched and IsStatic decides.
  for (const btDbvt& set : broadphase.m_sets) {
    if (!set.m_root) continue;
    stack.assign(1, set.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      // In a btDbvtNode the child pointers and data share storage, so data may be read only once
      // the node is known to be a leaf.
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
        continue;
      }
      const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
      if (!SceneBroadphase::IsStatic(proxy)) continue;
      Bounds box;
      found.push_back(MakeItem(proxy, box));
      boxes.push_back(box);
    }
  }
  Build(std::move(found), std::move(boxes));
}

// Recomputes the leaf from its items' boxes, then each ancestor from its two children, so bounds
// can shrink as well as grow.
void StaticColliderTree::Refit(uint32_t item) {
  uint32_t node = itemNode[item];
  Bounds bounds = Empty();
  for (uint32_t k = nodes[node].first; k < nodes[node].first + nodes[node].count; ++k) Grow(bounds, itemBoxes[k]);
  while (true) {
    nodes[node].bounds[0] = bounds[0];
    nodes[node].bounds[1] = bounds[1];
    // The root is its own parent, so the climb has to stop here.
    if (node == 0) return;
    node = parents[node];
    const Node& a = nodes[nodes[node].first];
    const Node& b = nodes[nodes[node].first + 1];
    bounds = {a.bounds[0], a.bounds[1]};
    Grow(bounds, {b.bounds[0], b.bounds[1]});
  }
}

// Splits a permutation of indices and leaves found and boxes in place until the end, when items
// are copied out in the final order. Nodes stay empty when nothing was found.
void StaticColliderTree::Build(std::vector<Item> found, std::vector<Box> boxes) {
  nodes.clear();
  items.clear();
  itemBoxes.clear();
  itemOf.clear();
  if (found.empty()) return;
  const uint32_t total = static_cast<uint32_t>(found.size());
  std::vector<btVector3> centres(total);
  for (uint32_t i = 0; i < total; ++i) centres[i] = (boxes[i][0] + boxes[i][1]) * 0.5f;
  std::vector<uint32_t> order(total);
  std::iota(order.begin(), order.end(), 0u);

  struct Task {
    uint32_t node, begin, end;
    int depth;
  };
  std::vector<Task> tasks{{0, 0, total, 0}};
  nodes.emplace_back();
  parents.assign(1, 0);
  itemNode.assign(total, 0);
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    Box bounds = Empty();
    Box centreBounds = Empty();
    Layers layers;
    for (uint32_t i = task.begin; i < task.end; ++i) {
      Grow(bounds, boxes[order[i]]);
      Grow(centreBounds, {centres[order[i]], centres[order[i]]});
      layers.solid |= found[order[i]].layers.solid;
      layers.trigger |= found[order[i]].layers.trigger;
    }
    nodes[task.node].bounds[0] = bounds[0];
    nodes[task.node].bounds[1] = bounds[1];
    nodes[task.node].layers = layers;
    const uint32_t count = task.end - task.begin;
    // The depth limit also ends splitting, since the walks' fixed stacks are sized by it.
    if (count <= leafSize || task.depth >= maxDepth) {
      nodes[task.node].first = task.begin;
      nodes[task.node].count = count;
      // Positions in order become item indices in the final copy, so i already names the item.
      for (uint32_t i = task.begin; i < task.end; ++i) itemNode[i] = task.node;
      continue;
    }

    const btVector3 spread = centreBounds[1] - centreBounds[0];
    const int axis = spread.maxAxis();
    uint32_t* begin = order.data() + task.begin;
    uint32_t* end = order.data() + task.end;
    uint32_t* middle = begin + count / 2;
    bool partitioned = false;
    // With all centres at one point there is no spread to divide by, and the halving below takes
    // over.
    if (task.depth < surfaceSplitDepth && spread[axis] > 0.0f) {
      // Binned surface-area split along the axis the centres spread most on.
      Box binBounds[binCount];
      uint32_t binItems[binCount] = {};
      std::fill(std::begin(binBounds), std::end(binBounds), Empty());
      // A spread of 6 gives 2 bins per unit: a centre 2.6 from the low end falls in bin 5, and the
      // farthest one computes to 12 and is clamped to 11.
      const btScalar toBin = binCount / spread[axis];
      auto binOf = [&](uint32_t item) {
        const int bin = static_cast<int>((centres[item][axis] - centreBounds[0][axis]) * toBin);
        return std::clamp(bin, 0, binCount - 1);
      };
      for (const uint32_t* it = begin; it != end; ++it) {
        const int bin = binOf(*it);
        Grow(binBounds[bin], boxes[*it]);
        ++binItems[bin];
      }
      btScalar belowCost[binCount];
      Box below = Empty();
      uint32_t belowItems = 0;
      // belowCost[split] holds surface times item count for bins 0 to split; the sweep from the
      // other end adds the cost of the rest.
      for (int split = 0; split < binCount - 1; ++split) {
        Grow(below, binBounds[split]);
        belowItems += binItems[split];
        belowCost[split] = HalfSurface(below) * static_cast<btScalar>(belowItems);
      }
      Box above = Empty();
      uint32_t aboveItems = 0;
      btScalar bestCost = std::numeric_limits<btScalar>::max();
      int bestSplit = -1;
      for (int split = binCount - 2; split >= 0; --split) {
        Grow(above, binBounds[split + 1]);
        aboveItems += binItems[split + 1];
        // A split with all items on one side would make no progress.
        if (aboveItems == 0 || aboveItems == count) continue;
        const btScalar cost = belowCost[split] + HalfSurface(above) * static_cast<btScalar>(aboveItems);
        if (cost < bestCost) {
          bestCost = cost;
          bestSplit = split;
        }
      }
      if (bestSplit >= 0) {
        // Using the same binOf as the counting keeps both sides non-empty.
        middle = std::partition(begin, end, [&](uint32_t item) { return binOf(item) <= bestSplit; });
        partitioned = true;
      }
    }
    if (!partitioned) {
      // Puts the median centre at middle: 5 items split into 2 and 3. From depth 32 on, sixteen
      // halvings up to maxDepth bring as many as 131072 items down to leaves of two.
      std::nth_element(begin, middle, end, [&](uint32_t a, uint32_t b) { return centres[a][axis] < centres[b][axis]; });
    }
    const uint32_t split = static_cast<uint32_t>(middle - order.data());
    const uint32_t children = static_cast<uint32_t>(nodes.size());
    nodes[task.node].first = children;
    nodes[task.node].count = 0;
    nodes.emplace_back();
    nodes.emplace_back();
    parents.push_back(task.node);
    parents.push_back(task.node);
    tasks.push_back({children + 1, split, task.end, task.depth + 1});
    tasks.push_back({children, task.begin, split, task.depth + 1});
  }
  items.reserve(total);
  itemBoxes.reserve(total);
  // Copying in this order makes each leaf's first and count match its run of items.
  for (uint32_t index : order) {
    itemOf[found[index].proxy] = static_cast<uint32_t>(items.size());
    items.push_back(found[index]);
    itemBoxes.push_back(boxes[index]);
  }
}

}  // namespace engine
