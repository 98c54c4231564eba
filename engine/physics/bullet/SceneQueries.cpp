#include "engine/physics/bullet/SceneQueries.h"

#include "engine/physics/bullet/BroadphaseRay.h"
#include "engine/physics/bullet/SceneBroadphase.h"
#include "engine/physics/bullet/SceneRecords.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace engine {

namespace {

constexpr float parallelEpsilon = 1e-12f;

struct RayResult {
  float t = 0.0f;
  btVector3 normal{0, 0, 0};
  int triangleIndex = -1;
};

bool PassesFilter(const SceneCollider& collider, const QueryFilter& filter) {
  return filter.Passes(collider.settings.layer, collider.settings.isTrigger);
}

template <class Visit>
void ForEachCollider(const btBroadphaseProxy* proxy, Visit& visit) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const ObjectTag* tag = TagOf(object);
  if (!tag) return;
  if (tag->collider) {
    visit(*tag->collider);
    return;
  }
  for (SceneCollider* solid : tag->body->solids) visit(*solid);
}

/// Whether any collider of the proxy's object passes the filter.
bool AnyPasses(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
  bool passes = false;
  auto check = [&](const SceneCollider& collider) { passes = passes || PassesFilter(collider, filter); };
  ForEachCollider(proxy, check);
  return passes;
}

/// A broadphase tree of at most this many leaves is scanned leaf by leaf, without testing its inner nodes.
constexpr int fewLeaves = 8;

/// Calls `leaf(node)` for every leaf of `tree`, which has at most `fewLeaves` leaves.
template <class Leaf>
void ScanLeaves(const btDbvt& tree, Leaf& leaf) {
  // A tree of n leaves is at most n - 1 deep, so the walk never holds more than n nodes.
  std::array<const btDbvtNode*, fewLeaves> few;
  int size = 0;
  few[size++] = tree.m_root;
  while (size > 0) {
    const btDbvtNode* node = few[--size];
    if (node->isinternal()) {
      few[size++] = node->childs[0];
      few[size++] = node->childs[1];
    } else {
      leaf(node);
    }
  }
}

/// Calls `leaf(node)` for each leaf of the broadphase's two trees below the inner nodes `enters` accepts. Given a
/// filter, the walk leaves out the fixed tree unless a proxy of something else sits in it, and scans a tree of a few
/// leaves without testing its inner nodes (the racers of a race run close together, so their boxes overlap and testing
/// the nodes above them only adds work).
template <class Enters, class Leaf>
void WalkTrees(const SceneBroadphase& broadphase, const QueryFilter* filter, Enters& enters, Leaf& leaf) {
  // Kept between walks to spare an allocation per query; a walk never starts another.
  thread_local std::vector<const btDbvtNode*> stack;
  for (int set = 0; set < 2; ++set) {
    const btDbvt& tree = broadphase.m_sets[set];
    if (!tree.m_root) continue;
    if (filter && set == btDbvtBroadphase::FIXED_SET && broadphase.MovingProxiesInFixedTree() == 0) continue;
    if (filter && tree.m_leaves <= fewLeaves) {
      ScanLeaves(tree, leaf);
      continue;
    }
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      if (node->isleaf()) {
        leaf(node);
        continue;
      }
      if (!enters(node)) continue;
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    }
  }
}

/// Visits the proxies of the broadphase leaves `ray` crosses: the same leaves, under the same ray-box test, as
/// btDbvtBroadphase::rayTest, in another order (callers keep only order-free results). Given a filter, the walk leaves
/// out the static proxies (the static collider tree holds them) and the proxies with no collider the filter passes.
template <class Visit>
void WalkRay(const SceneBroadphase& broadphase, const BroadphaseRay& ray, Visit& visit, const QueryFilter* filter) {
  auto crosses = [&](const btDbvtNode* node) {
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    btScalar entry = 0.0f;
    return ray.Crosses(bounds, entry);
  };
  auto leaf = [&](const btDbvtNode* node) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
    if (filter && (SceneBroadphase::IsStatic(proxy) || !AnyPasses(proxy, *filter))) return;
    if (crosses(node)) visit(proxy);
  };
  WalkTrees(broadphase, filter, crosses, leaf);
}

/// Visits, with its leaf's volume, each proxy whose broadphase leaf overlaps `bounds`: the leaves
/// btDbvtBroadphase::aabbTest visits, under the same test, in another order. Given a filter, it leaves out and skips
/// what WalkRay does.
template <class Visit>
void WalkBox(const SceneBroadphase& broadphase, const btDbvtVolume& bounds, Visit& visit, const QueryFilter* filter) {
  auto overlaps = [&](const btDbvtNode* node) { return Intersect(node->volume, bounds); };
  auto leaf = [&](const btDbvtNode* node) {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
    if (filter && (SceneBroadphase::IsStatic(proxy) || !AnyPasses(proxy, *filter))) return;
    if (overlaps(node)) visit(proxy, node->volume);
  };
  WalkTrees(broadphase, filter, overlaps, leaf);
}

// Ray against primitives, in world space. Each returns nothing when the origin is inside the shape.

std::optional<RayResult> RaySphere(const btVector3& o, const btVector3& d, const btVector3& centre, float r,
                                   float maxT) {
  btVector3 m = o - centre;
  float c = m.dot(m) - r * r;
  if (c <= 0.0f) return std::nullopt;
  float b = m.dot(d);
  if (b > 0.0f) return std::nullopt;
  float disc = b * b - c;
  if (disc < 0.0f) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0.0f || t > maxT) return std::nullopt;
  return RayResult{t, (o + d * t - centre) / r};
}

std::optional<RayResult> RayBox(const btVector3& o, const btVector3& d, const btTransform& pose, const btVector3& half,
                                float maxT) {
  btVector3 lo = pose.invXform(o);
  btVector3 ld = pose.getBasis().transpose() * d;
  bool inside = true;
  for (int i = 0; i < 3; ++i) inside = inside && std::fabs(lo[i]) <= half[i];
  if (inside) return std::nullopt;
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(ld[i]) < 1e-9f) {
      if (std::fabs(lo[i]) > half[i]) return std::nullopt;
      continue;
    }
    float t1 = (-half[i] - lo[i]) / ld[i];
    float t2 = (half[i] - lo[i]) / ld[i];
    float s = -1.0f;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1.0f;
    }
    if (t1 > tMin) {
      tMin = t1;
      axis = i;
      sign = s;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  if (axis < 0 || tMin < 0.0f || tMin > maxT) return std::nullopt;
  btVector3 local(0, 0, 0);
  local[axis] = sign;
  return RayResult{tMin, pose.getBasis() * local};
}

btVector3 ClosestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b) {
  btVector3 ab = b - a;
  float len2 = ab.length2();
  if (len2 < parallelEpsilon) return a;
  float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

std::optional<RayResult> RayCapsule(const btVector3& o, const btVector3& d, const btVector3& p0, const btVector3& p1,
                                    float r, float maxT) {
  if ((o - ClosestOnSegment(o, p0, p1)).length2() <= r * r) return std::nullopt;
  // The origin is outside every part, so the first entry into the capsule is the first entry into any part.
  std::optional<RayResult> best = RaySphere(o, d, p0, r, maxT);
  if (auto cap = RaySphere(o, d, p1, r, maxT); cap && (!best || cap->t < best->t)) best = cap;
  btVector3 ba = p1 - p0;
  float baba = ba.dot(ba);
  if (baba > parallelEpsilon) {
    btVector3 oa = o - p0;
    float bard = ba.dot(d);
    float baoa = ba.dot(oa);
    float a = baba - bard * bard;  // d is unit length
    if (a > parallelEpsilon * baba) {
      float b = baba * d.dot(oa) - baoa * bard;
      float c = baba * oa.dot(oa) - baoa * baoa - r * r * baba;
      float h = b * b - a * c;
      if (h >= 0.0f) {
        float t = (-b - std::sqrt(h)) / a;
        float y = baoa + t * bard;
        if (t >= 0.0f && t <= maxT && y > 0.0f && y < baba && (!best || t < best->t)) {
          btVector3 q = o + d * t;
          best = RayResult{t, (q - ClosestOnSegment(q, p0, p1)) / r};
        }
      }
    }
  }
  return best;
}

void CapsuleEnds(const ShapeDesc& shape, const btTransform& pose, btVector3& p0, btVector3& p1) {
  float half = std::max(shape.height * 0.5f - shape.radius, 0.0f);
  btVector3 axis(0, 0, 0);
  axis[std::clamp(shape.axis, 0, 2)] = half;
  p0 = pose * axis;
  p1 = pose * -axis;
}

struct MeshRayCallback : btCollisionWorld::RayResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = result.m_hitNormalLocal;
    worldNormal = normalInWorldSpace;
    triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return m_closestHitFraction;
  }
  btVector3 normal{0, 0, 0};
  bool worldNormal = true;
  int triangle = -1;
};

btCollisionObject* OwnerObject(const SceneCollider& collider) {
  return collider.object ? collider.object.get() : collider.body->rigid.get();
}

std::optional<RayResult> RayCollider(const SceneCollider& collider, const btVector3& o, const btVector3& d,
                                     float maxT) {
  const ShapeDesc& shape = collider.settings.shape;
  const btTransform& pose = collider.worldPose;
  switch (shape.kind) {
    case ShapeKind::Sphere:
      return RaySphere(o, d, pose.getOrigin(), std::fabs(shape.radius), maxT);
    case ShapeKind::Box: {
      btVector3 half = shape.halfExtents.absolute();
      return RayBox(o, d, pose, half, maxT);
    }
    case ShapeKind::Capsule: {
      btVector3 p0, p1;
      CapsuleEnds(shape, pose, p0, p1);
      return RayCapsule(o, d, p0, p1, std::fabs(shape.radius), maxT);
    }
    case ShapeKind::Mesh: {
      MeshRayCallback callback;
      callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
      btTransform from(btQuaternion::getIdentity(), o);
      btTransform to(btQuaternion::getIdentity(), o + d * maxT);
      btCollisionWorld::rayTestSingle(from, to, OwnerObject(collider), collider.shape.Get(), pose, callback);
      if (!callback.hasHit()) return std::nullopt;
      btVector3 normal = callback.worldNormal ? callback.normal : pose.getBasis() * callback.normal;
      return RayResult{callback.m_closestHitFraction * maxT, normal.normalized(), callback.triangle};
    }
  }
  return std::nullopt;
}

/// Reports whether any contact point the narrow phase finds has no separation.
struct TouchResult : btManifoldResult {
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0.0f) touching = true;
  }
  bool touching = false;
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    hit = true;
    normal = result.m_hitNormalLocal;
    worldNormal = normalInWorldSpace;
    point = result.m_hitPointLocal;
    triangle = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return m_closestHitFraction;
  }
  bool hit = false;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  bool worldNormal = true;
  int triangle = -1;
};

/// Whether the query shape in `queryWrap` overlaps or touches `collider` as it stands.
bool Touches(const btCollisionObjectWrapper& queryWrap, const SceneCollider& collider,
             btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  btCollisionObjectWrapper otherWrap(nullptr, collider.shape.Get(), OwnerObject(collider), collider.worldPose, -1,
                                     collider.childIndex);
  btCollisionAlgorithm* algorithm =
      dispatcher.findAlgorithm(&queryWrap, &otherWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return false;
  TouchResult result(&queryWrap, &otherWrap);
  result.m_closestPointDistanceThreshold = 0.0f;
  algorithm->processCollision(&queryWrap, &otherWrap, info, &result);
  algorithm->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(algorithm);
  return result.touching;
}

void SortHits(std::vector<SceneHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const SceneHit& a, const SceneHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider < b.collider;
  });
}

}  // namespace

float SceneQueries::ClampDistance(const btVector3& origin, float maxDistance) const {
  // Nothing lies beyond the far side of the world's bounds; clamping keeps infinite queries finite and precise.
  btVector3 min, max;
  scene.broadphase->getBroadphaseAabb(min, max);
  float reach = (origin - (min + max) * 0.5f).length() + (max - min).length() + 1.0f;
  if (!std::isfinite(reach)) reach = 1e6f;
  if (!(maxDistance >= 0.0f)) return 0.0f;
  return std::min(maxDistance, reach);
}

bool SceneQueries::RayHits(const btVector3& origin, const btVector3& direction, float maxDistance,
                           const QueryFilter& filter, SceneHit* closest, std::vector<SceneHit>* all) const {
  if (direction.length2() < parallelEpsilon) return false;
  btVector3 d = direction.normalized();
  float reach = ClampDistance(origin, maxDistance);
  if (reach <= 0.0f) return false;
  bool found = false;
  SceneHit best;
  auto visit = [&](const SceneCollider& collider) {
    if (!PassesFilter(collider, filter)) return;
    auto result = RayCollider(collider, origin, d, reach);
    if (!result) return;
    SceneHit hit{collider.key, result->t, origin + d * result->t, result->normal, result->triangleIndex};
    if (all) {
      all->push_back(hit);
    } else if (!found || hit.distance < best.distance ||
               (hit.distance == best.distance && hit.collider < best.collider)) {
      best = hit;
    }
    found = true;
  };
  auto visitProxy = [&](const btBroadphaseProxy* proxy) { ForEachCollider(proxy, visit); };
  const BroadphaseRay ray(origin, origin + d * reach);
  const SceneBroadphase& broadphase = *scene.broadphase;
  if (search == StaticSearch::BroadphaseTrees) {
    WalkRay(broadphase, ray, visitProxy, nullptr);
  } else {
    WalkRay(broadphase, ray, visitProxy, &filter);
    // Nothing beyond the nearest hit so far can win, but a hit at the same distance can, by its key.
    auto cutoff = [&] { return !all && found ? best.distance : std::numeric_limits<btScalar>::infinity(); };
    StaticTree().WalkRay(ray, filter, visitProxy, cutoff);
  }
  if (all) SortHits(*all);
  if (closest && found) *closest = best;
  return found;
}

const BuiltShape& SceneQueries::QueryShape(const ShapeDesc& shape) const {
  // Queries in a row mostly sweep one shape; one built from the same description is the same.
  if (!lastQueryShape || !(lastQueryDesc == shape)) {
    lastQueryShape = ShapeBuilder::BuildQuery(shape);
    lastQueryDesc = shape;
  }
  return lastQueryShape;
}

const StaticColliderTree& SceneQueries::StaticTree() const {
  staticTree.Update(*scene.broadphase);
  return staticTree;
}

bool SceneQueries::Raycast(const btVector3& origin, const btVector3& direction, float maxDistance,
                           const QueryFilter& filter, SceneHit* hit) const {
  SceneHit closest;
  if (!RayHits(origin, direction, maxDistance, filter, &closest, nullptr)) return false;
  if (hit) *hit = closest;
  return true;
}

std::vector<SceneHit> SceneQueries::RaycastAll(const btVector3& origin, const btVector3& direction, float maxDistance,
                                               const QueryFilter& filter) const {
  std::vector<SceneHit> hits;
  RayHits(origin, direction, maxDistance, filter, nullptr, &hits);
  return hits;
}

std::vector<ColliderKey> SceneQueries::Overlap(const ShapeDesc& shape, const btTransform& pose,
                                               const QueryFilter& filter) const {
  std::vector<ColliderKey> found;
  const BuiltShape& query = QueryShape(shape);
  btCollisionObject queryObject;
  queryObject.setCollisionShape(query.Get());
  queryObject.setWorldTransform(pose);
  btCollisionObjectWrapper queryWrap(nullptr, query.Get(), &queryObject, pose, -1, -1);
  btCollisionDispatcher& dispatcher = *scene.dispatcher;

  auto visit = [&](const SceneCollider& collider) {
    if (PassesFilter(collider, filter) && Touches(queryWrap, collider, dispatcher, scene.world->getDispatchInfo())) {
      found.push_back(collider.key);
    }
  };
  btVector3 min, max;
  query.Get()->getAabb(pose, min, max);
  auto visitProxy = [&](const btBroadphaseProxy* proxy, const btDbvtVolume&) { ForEachCollider(proxy, visit); };
  WalkBoxes(btDbvtVolume::FromMM(min, max), filter, visitProxy);
  std::sort(found.begin(), found.end());
  return found;
}

std::vector<SceneHit> SceneQueries::CastHits(const ShapeDesc& shape, const btTransform& start,
                                             const btVector3& direction, float maxDistance, const QueryFilter& filter,
                                             bool closestOnly) const {
  std::vector<SceneHit> hits;
  if (direction.length2() < parallelEpsilon) return hits;
  btVector3 d = direction.normalized();
  float reach = ClampDistance(start.getOrigin(), maxDistance);
  const BuiltShape& query = QueryShape(shape);
  btConvexShape* convex = query.Convex();
  if (!convex) return hits;
  btTransform end(start.getBasis(), start.getOrigin() + d * reach);
  // What the shape overlaps at the start pose is left out; the sweep's bounds hold the start's, so one broadphase
  // walk finds both.
  btCollisionObject queryObject;
  queryObject.setCollisionShape(convex);
  queryObject.setWorldTransform(start);
  btCollisionObjectWrapper queryWrap(nullptr, convex, &queryObject, start, -1, -1);
  btCollisionDispatcher& dispatcher = *scene.dispatcher;

  auto visit = [&](const SceneCollider& collider, bool nearStart) {
    if (!PassesFilter(collider, filter)) return;
    if (nearStart && Touches(queryWrap, collider, dispatcher, scene.world->getDispatchInfo())) return;
    SweepCallback callback;
    btCollisionWorld::objectQuerySingle(convex, start, end, OwnerObject(collider), collider.shape.Get(),
                                        collider.worldPose, callback, 0.0f);
    if (!callback.hit) return;
    btVector3 normal = callback.worldNormal ? callback.normal : collider.worldPose.getBasis() * callback.normal;
    SceneHit hit{collider.key, callback.m_closestHitFraction * reach, callback.point, normal.normalized(),
                 callback.triangle};
    if (closestOnly && !hits.empty()) {
      SceneHit& best = hits.front();
      if (hit.distance < best.distance || (hit.distance == best.distance && hit.collider < best.collider)) best = hit;
      return;
    }
    hits.push_back(hit);
  };
  btVector3 min0, max0, min1, max1;
  convex->getAabb(start, min0, max0);
  const btDbvtVolume startVolume = btDbvtVolume::FromMM(min0, max0);
  convex->getAabb(end, min1, max1);
  min0.setMin(min1);
  max0.setMax(max1);
  // A leaf that overlaps the start's bounds is where an overlap query at the start pose would look.
  auto visitProxy = [&](const btBroadphaseProxy* proxy, const btDbvtVolume& volume) {
    const bool nearStart = Intersect(volume, startVolume);
    auto each = [&](const SceneCollider& collider) { visit(collider, nearStart); };
    ForEachCollider(proxy, each);
  };
  WalkBoxes(btDbvtVolume::FromMM(min0, max0), filter, visitProxy);
  SortHits(hits);
  return hits;
}

template <class Visit>
void SceneQueries::WalkBoxes(const btDbvtVolume& bounds, const QueryFilter& filter, Visit& visit) const {
  const SceneBroadphase& broadphase = *scene.broadphase;
  if (search == StaticSearch::BroadphaseTrees) {
    WalkBox(broadphase, bounds, visit, nullptr);
    return;
  }
  WalkBox(broadphase, bounds, visit, &filter);
  StaticTree().WalkBox(bounds, filter, visit);
}

bool SceneQueries::Cast(const ShapeDesc& shape, const btTransform& start, const btVector3& direction, float maxDistance,
                        const QueryFilter& filter, SceneHit* hit) const {
  auto hits = CastHits(shape, start, direction, maxDistance, filter, true);
  if (hits.empty()) return false;
  if (hit) *hit = hits.front();
  return true;
}

std::vector<SceneHit> SceneQueries::CastAll(const ShapeDesc& shape, const btTransform& start,
                                            const btVector3& direction, float maxDistance,
                                            const QueryFilter& filter) const {
  return CastHits(shape, start, direction, maxDistance, filter, false);
}

ShapeDesc SceneQueries::CapsuleBetween(const btVector3& p0, const btVector3& p1, float radius) {
  return ShapeDesc::Capsule(radius, (p1 - p0).length() + 2.0f * radius, 1);
}

btTransform SceneQueries::CapsulePose(const btVector3& p0, const btVector3& p1) {
  btVector3 axis = p1 - p0;
  btQuaternion rotation = btQuaternion::getIdentity();
  if (axis.length2() > parallelEpsilon) rotation = shortestArcQuat(btVector3(0, 1, 0), axis.normalized());
  return btTransform(rotation, (p0 + p1) * 0.5f);
}

}  // namespace engine
