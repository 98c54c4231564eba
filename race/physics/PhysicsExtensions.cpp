/*
 * Runs the engine's physics queries with the shape of a collider that already exists in the scene.
 * The ToWorldSpace functions turn a box, sphere or capsule into plain world-space numbers, the
 * small World helpers bundle those numbers into a struct, and each query hands the struct to its
 * `Physics` counterpart with the caller's distance, mask and trigger option unchanged. Nothing is
 * cached between calls, so a query uses the transform as it stands when called. Hits come back in
 * the engine's order; a caller that needs the nearest first sorts them with
 * `SortClosestToFurthest`.
 */
#include "race/physics/PhysicsExtensions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

using engine::Collider;
using engine::Physics;
using engine::Quaternion;
using engine::RaycastHit;
using engine::Vector3;

// Strips the signs that a mirrored object has in its scale, so that the extents and radii computed
// from it do not turn negative.
Vector3 PhysicsExtensions::AbsVec3(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

// Compares signed values: (-3, 1, 2) gives 2, not 3. Pass the vector through `AbsVec3` first when
// the largest magnitude is wanted, as the sphere conversion does.
float PhysicsExtensions::MaxVec3(const Vector3& v) { return std::max({v.x, v.y, v.z}); }

// Pass the count returned by a NonAlloc query as `hitCount`, so that unused entries at the end of
// the buffer are not sorted in among the real hits.
void PhysicsExtensions::SortClosestToFurthest(std::span<RaycastHit> hits, int hitCount) {
  // The count is capped at the span's size: with 8 entries, a `hitCount` of 3 sorts the first 3,
  // while 20 or -1 sorts all 8.
  const size_t count = hitCount < 0 ? hits.size() : std::min(hits.size(), static_cast<size_t>(hitCount));
  // The stable sort keeps hits at equal distance in the order in which they came.
  std::stable_sort(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count), ascendDistance);
}

// ---------------------------------------------------------------------------------------------------------------
// World-space shapes

void PhysicsExtensions::ToWorldSpaceBox(const engine::BoxCollider& box, Vector3& center, Vector3& halfExtents,
                                        Quaternion& orientation) {
  // The transform is dereferenced unchecked, so the collider must belong to an object that has
  // one.
  const engine::Transform& transform = *box.GetTransform();
  // The collider's centre is a local offset, so it has to go through the object's transform to
  // become a world position.
  center = transform.TransformPoint(box.Center());
  // For example, scale (-2, 1, 3) and size (1, 4, 2) give full sides of (2, 4, 6) and half extents
  // of (1, 2, 3).
  halfExtents = Vector3::Scale(AbsVec3(transform.LossyScale()), box.Size()) * 0.5f;
  orientation = transform.Rotation();
}

void PhysicsExtensions::ToWorldSpaceSphere(const engine::SphereCollider& sphere, Vector3& center, float& radius) {
  const engine::Transform& transform = *sphere.GetTransform();
  center = transform.TransformPoint(sphere.Center());
  // A sphere has a single radius, so under uneven scale the largest axis decides: radius 0.5 with
  // scale (1, -3, 2) becomes 1.5.
  radius = sphere.Radius() * MaxVec3(AbsVec3(transform.LossyScale()));
}

// Finds the world centre, scales height and radius separately according to the capsule's axis,
// then steps from the centre along that axis to both end-sphere centres.
void PhysicsExtensions::ToWorldSpaceCapsule(const engine::CapsuleCollider& capsule, Vector3& point0, Vector3& point1,
                                            float& radius) {
  const engine::Transform& transform = *capsule.GetTransform();
  const Vector3 center = transform.TransformPoint(capsule.Center());
  const Vector3 scale = AbsVec3(transform.LossyScale());
  float height = 0.0f;
  // A direction of length one: the scale is already in `height` and `radius`, and an axis that
  // carried it too would count it twice.
  Vector3 axis;
  // Direction 0 is the x axis and 2 the z axis; any other value is treated as y.
  switch (capsule.Direction()) {
    case 0:
      // The radius takes the larger scale of the two axes across the capsule: scale (2, 1, 3) and
      // radius 0.5 give 1.5 here, with the height scaled by 2.
      radius = std::max(scale.y, scale.z) * capsule.Radius();
      height = scale.x * capsule.Height();
      axis = transform.TransformDirection(Vector3::right);
      break;
    case 2:
      radius = std::max(scale.x, scale.y) * capsule.Radius();
      height = scale.z * capsule.Height();
      axis = transform.TransformDirection(Vector3::forward);
      break;
    default:
      radius = std::max(scale.x, scale.z) * capsule.Radius();
      height = scale.y * capsule.Height();
      axis = transform.TransformDirection(Vector3::up);
      break;
  }
  // Without this, a capsule shorter than its diameter would get a negative offset below and its
  // two points would swap sides: height 1 and radius 1 give -0.5.
  if (height < radius * 2.0f) axis = Vector3::zero;
  // The height includes both round caps, so the points lie one radius in from the tips: height 4
  // and radius 0.5 put them 1.5 either side of the centre.
  point0 = center + axis * (height * 0.5f - radius);
  point1 = center - axis * (height * 0.5f - radius);
}

// ---------------------------------------------------------------------------------------------------------------
// Box

namespace {
// Gathers the three output values of the box conversion, so that a query can take its whole shape
// from one call.
struct BoxShape {
  Vector3 center;
  Vector3 halfExtents;
  Quaternion orientation;
};
BoxShape WorldBox(const engine::BoxCollider& box) {
  BoxShape shape;
  PhysicsExtensions::ToWorldSpaceBox(box, shape.center, shape.halfExtents, shape.orientation);
  return shape;
}
struct SphereShape {
  Vector3 center;
  float radius = 0.0f;
};
SphereShape WorldSphere(const engine::SphereCollider& sphere) {
  SphereShape shape;
  PhysicsExtensions::ToWorldSpaceSphere(sphere, shape.center, shape.radius);
  return shape;
}
// The points are the centres of the end spheres, not the tips of the capsule.
struct CapsuleShape {
  Vector3 point0;
  Vector3 point1;
  float radius = 0.0f;
};
CapsuleShape WorldCapsule(const engine::CapsuleCollider& capsule) {
  CapsuleShape shape;
  PhysicsExtensions::ToWorldSpaceCapsule(capsule, shape.point0, shape.point1, shape.radius);
  return shape;
}
}  // namespace

bool PhysicsExtensions::BoxCast(const engine::BoxCollider& box, const Vector3& direction, float maxDistance,
                                int layerMask, Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::BoxCast(s.center, s.halfExtents, direction, s.orientation, maxDistance, layerMask, triggers);
}

// Differs from the overload above by the `hit` argument, which the engine query receives to report
// what was struck.
bool PhysicsExtensions::BoxCast(const engine::BoxCollider& box, const Vector3& direction, RaycastHit& hit,
                                float maxDistance, int layerMask, Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::BoxCast(s.center, s.halfExtents, direction, hit, s.orientation, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsExtensions::BoxCastAll(const engine::BoxCollider& box, const Vector3& direction,
                                                      float maxDistance, int layerMask, Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::BoxCastAll(s.center, s.halfExtents, direction, s.orientation, maxDistance, layerMask, triggers);
}

int PhysicsExtensions::BoxCastNonAlloc(const engine::BoxCollider& box, const Vector3& direction,
                                       std::span<RaycastHit> results, float maxDistance, int layerMask,
                                       Triggers triggers) {
  const BoxShape s = WorldBox(box);
  // The caller owns the buffer; the returned count tells how many of its entries belong to this
  // query.
  return Physics::BoxCastNonAlloc(s.center, s.halfExtents, direction, results, s.orientation, maxDistance, layerMask,
                                  triggers);
}

// Tests the box where it stands, without a sweep, and gives only a yes or no.
bool PhysicsExtensions::CheckBox(const engine::BoxCollider& box, int layerMask, Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::CheckBox(s.center, s.halfExtents, s.orientation, layerMask, triggers);
}

std::vector<Collider*> PhysicsExtensions::OverlapBox(const engine::BoxCollider& box, int layerMask, Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::OverlapBox(s.center, s.halfExtents, s.orientation, layerMask, triggers);
}

int PhysicsExtensions::OverlapBoxNonAlloc(const engine::BoxCollider& box, std::span<Collider*> results, int layerMask,
                                          Triggers triggers) {
  const BoxShape s = WorldBox(box);
  return Physics::OverlapBoxNonAlloc(s.center, s.halfExtents, results, s.orientation, layerMask, triggers);
}

// ---------------------------------------------------------------------------------------------------------------
// Sphere

bool PhysicsExtensions::SphereCast(const engine::SphereCollider& sphere, const Vector3& direction, RaycastHit& hit,
                                   float maxDistance, int layerMask, Triggers triggers) {
  // No rotation is passed on, since a sphere looks the same from every side.
  const SphereShape s = WorldSphere(sphere);
  return Physics::SphereCast(s.center, s.radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsExtensions::SphereCastAll(const engine::SphereCollider& sphere, const Vector3& direction,
                                                         float maxDistance, int layerMask, Triggers triggers) {
  const SphereShape s = WorldSphere(sphere);
  return Physics::SphereCastAll(s.center, s.radius, direction, maxDistance, layerMask, triggers);
}

int PhysicsExtensions::SphereCastNonAlloc(const engine::SphereCollider& sphere, const Vector3& direction,
                                          std::span<RaycastHit> results, float maxDistance, int layerMask,
                                          Triggers triggers) {
  const SphereShape s = WorldSphere(sphere);
  return Physics::SphereCastNonAlloc(s.center, s.radius, direction, results, maxDistance, layerMask, triggers);
}

bool PhysicsExtensions::CheckSphere(const engine::SphereCollider& sphere, int layerMask, Triggers triggers) {
  const SphereShape s = WorldSphere(sphere);
  return Physics::CheckSphere(s.center, s.radius, layerMask, triggers);
}

std::vector<Collider*> PhysicsExtensions::OverlapSphere(const engine::SphereCollider& sphere, int layerMask,
                                                        Triggers triggers) {
  const SphereShape s = WorldSphere(sphere);
  return Physics::OverlapSphere(s.center, s.radius, layerMask, triggers);
}

int PhysicsExtensions::OverlapSphereNonAlloc(const engine::SphereCollider& sphere, std::span<Collider*> results,
                                             int layerMask, Triggers triggers) {
  const SphereShape s = WorldSphere(sphere);
  return Physics::OverlapSphereNonAlloc(s.center, s.radius, results, layerMask, triggers);
}

// ---------------------------------------------------------------------------------------------------------------
// Capsule

bool PhysicsExtensions::CapsuleCast(const engine::CapsuleCollider& capsule, const Vector3& direction, RaycastHit& hit,
                                    float maxDistance, int layerMask, Triggers triggers) {
  // The rotation is already contained in the positions of the two points, so the capsule queries
  // pass no orientation.
  const CapsuleShape s = WorldCapsule(capsule);
  return Physics::CapsuleCast(s.point0, s.point1, s.radius, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsExtensions::CapsuleCastAll(const engine::CapsuleCollider& capsule,
                                                          const Vector3& direction, float maxDistance, int layerMask,
                                                          Triggers triggers) {
  const CapsuleShape s = WorldCapsule(capsule);
  return Physics::CapsuleCastAll(s.point0, s.point1, s.radius, direction, maxDistance, layerMask, triggers);
}

int PhysicsExtensions::CapsuleCastNonAlloc(const engine::CapsuleCollider& capsule, const Vector3& direction,
                                           std::span<RaycastHit> results, float maxDistance, int layerMask,
                                           Triggers triggers) {
  const CapsuleShape s = WorldCapsule(capsule);
  return Physics::CapsuleCastNonAlloc(s.point0, s.point1, s.radius, direction, results, maxDistance, layerMask,
                                      triggers);
}

bool PhysicsExtensions::CheckCapsule(const engine::CapsuleCollider& capsule, int layerMask, Triggers triggers) {
  const CapsuleShape s = WorldCapsule(capsule);
  return Physics::CheckCapsule(s.point0, s.point1, s.radius, layerMask, triggers);
}

std::vector<Collider*> PhysicsExtensions::OverlapCapsule(const engine::CapsuleCollider& capsule, int layerMask,
                                                         Triggers triggers) {
  // A zero offset makes this the unmoved case, so both capsule overlaps share one conversion and
  // one engine call.
  return OverlapCapsuleMoved(capsule, Vector3::zero, layerMask, triggers);
}

int PhysicsExtensions::OverlapCapsuleNonAlloc(const engine::CapsuleCollider& capsule, std::span<Collider*> results,
                                              int layerMask, Triggers triggers) {
  const CapsuleShape s = WorldCapsule(capsule);
  return Physics::OverlapCapsuleNonAlloc(s.point0, s.point1, s.radius, results, layerMask, triggers);
}

std::vector<Collider*> PhysicsExtensions::OverlapCapsuleMoved(const engine::CapsuleCollider& capsule,
                                                              const Vector3& offset, int layerMask, Triggers triggers) {
  const CapsuleShape s = WorldCapsule(capsule);
  // The offset is added after the conversion, so it is in world units and axes and is neither
  // rotated nor scaled with the object. Moving both points equally keeps the capsule's length and
  // tilt.
  return Physics::OverlapCapsule(s.point0 + offset, s.point1 + offset, s.radius, layerMask, triggers);
}
