/*
 * Forwards the static physics calls to the PhysicsWorld that is current at the moment of the call;
 * nothing is stored here. The world does the searching. On top of that, the "All" casts return its
 * hits as a vector, the Check functions test whether an overlap list is empty, and the NonAlloc
 * forms copy a finished list into the caller's span. A change in how the world filters or orders
 * its results therefore shows in these derived forms too.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

namespace {

// Looked up anew on each call rather than cached, so the functions below follow a change of the
// current world.
PhysicsWorld& World() { return PhysicsWorld::Current(); }

// Copies from the front and keeps the order, so a short buffer loses the tail of the list: 5
// results into 3 slots write the first 3 and return 3. With 2 results and 3 slots the last slot
// keeps its old content. An empty span gives 0.
template <class T>
int CopyInto(const std::vector<T>& found, std::span<T> results) {
  size_t count = std::min(found.size(), results.size());
  std::copy_n(found.begin(), count, results.begin());
  return static_cast<int>(count);
}

}  // namespace

// The settings belong to the world, so a value set here applies to the world that is current now,
// not to one that becomes current later.
Vector3 Physics::Gravity() { return World().Gravity(); }
void Physics::SetGravity(const Vector3& gravity) { World().SetGravity(gravity); }
bool Physics::AutoSimulation() { return World().AutoSimulation(); }
void Physics::SetAutoSimulation(bool automatic) { World().SetAutoSimulation(automatic); }
bool Physics::QueriesHitTriggers() { return World().QueriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool hit) { World().SetQueriesHitTriggers(hit); }
void Physics::Simulate(float step) { World().Simulate(step); }
void Physics::SyncTransforms() { World().SyncTransforms(); }
// Takes two layer numbers, as NameToLayer returns them, not masks as the queries do.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  World().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return World().GetIgnoreLayerCollision(layer1, layer2);
}

// The null pointer tells the world that the caller wants a yes or no without the hit's details.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, nullptr);
}

// Read `hit` only after a true result; nothing here resets it on a miss.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  return World().Raycast(origin, direction, maxDistance, layerMask, triggers, &hit);
}

// Unpacks the ray and makes the same world call as the form above, so both give the same answer
// for the same origin and direction.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().Raycast(ray.Origin(), ray.Direction(), maxDistance, layerMask, triggers, &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, &hit);
}

// The world's SphereCast serves both forms: the single-hit pointer is null here and the vector
// collects the hits instead. The returned bool is dropped because an empty vector already says
// that nothing was hit.
std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                               float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> all;
  World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, nullptr, &all);
  return all;
}

// The world takes the orientation right after the direction, in this form and in the two below.
bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, nullptr);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return World().BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, &hit);
}

// Collects through the trailing vector argument, as SphereCastAll does.
std::vector<RaycastHit> Physics::BoxCastAll(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> all;
  World().BoxCast(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers, nullptr, &all);
  return all;
}

bool Physics::CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                          RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return World().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers, &hit);
}

// The third user of the trailing vector argument; a change to that convention in the world has to
// be carried through the sphere, box and capsule forms alike.
std::vector<RaycastHit> Physics::CapsuleCastAll(const Vector3& point1, const Vector3& point2, float radius,
                                                const Vector3& direction, float maxDistance, int layerMask,
                                                QueryTriggerInteraction triggers) {
  std::vector<RaycastHit> all;
  World().CapsuleCast(point1, point2, radius, direction, maxDistance, layerMask, triggers, nullptr, &all);
  return all;
}

// The returned pointers do not own the colliders. Keep an ObjectRef instead if one has to outlast
// the current work.
std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  return World().OverlapSphere(position, radius, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  return World().OverlapBox(center, halfExtents, orientation, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                               int layerMask, QueryTriggerInteraction triggers) {
  return World().OverlapCapsule(point0, point1, radius, layerMask, triggers);
}

// Builds the complete overlap list and tests it, so it costs as much as OverlapSphere. The mask is
// passed on explicitly, because OverlapSphere's own default would let in layer 2.
bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
  return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, int layerMask,
                       QueryTriggerInteraction triggers) {
  return !OverlapBox(center, halfExtents, orientation, layerMask, triggers).empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
  return !OverlapCapsule(start, end, radius, layerMask, triggers).empty();
}

// Works on the complete, sorted list and cuts it afterwards. That order is what makes a small
// buffer hold the nearest hits; stopping the search once the buffer is full could keep farther
// ones.
int Physics::RaycastNonAlloc(const Vector3& origin, const Vector3& direction, std::span<RaycastHit> results,
                             float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return CopyInto(RaycastAll(origin, direction, maxDistance, layerMask, triggers), results);
}

int Physics::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
  return CopyInto(SphereCastAll(origin, radius, direction, maxDistance, layerMask, triggers), results);
}

// `results` sits before the orientation here but has no place in BoxCastAll, so the arguments are
// not forwarded in the order they arrive.
int Physics::BoxCastNonAlloc(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                             std::span<RaycastHit> results, const Quaternion& orientation, float maxDistance,
                             int layerMask, QueryTriggerInteraction triggers) {
  return CopyInto(BoxCastAll(center, halfExtents, direction, orientation, maxDistance, layerMask, triggers), results);
}

int Physics::CapsuleCastNonAlloc(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                                 std::span<RaycastHit> results, float maxDistance, int layerMask,
                                 QueryTriggerInteraction triggers) {
  return CopyInto(CapsuleCastAll(point1, point2, radius, direction, maxDistance, layerMask, triggers), results);
}

// Overlaps carry no distance. If 5 colliders overlap and the buffer has 2 slots, it receives the 2
// that entered the world first, which need not be the closest.
int Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return CopyInto(OverlapSphere(position, radius, layerMask, triggers), results);
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  return CopyInto(OverlapBox(center, halfExtents, orientation, layerMask, triggers), results);
}

int Physics::OverlapCapsuleNonAlloc(const Vector3& point0, const Vector3& point1, float radius,
                                    std::span<Collider*> results, int layerMask, QueryTriggerInteraction triggers) {
  return CopyInto(OverlapCapsule(point0, point1, radius, layerMask, triggers), results);
}

}  // namespace engine
