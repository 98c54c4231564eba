/*
 * Runs a Bullet world behind integer keys. Solids attached to a body are merged into that body's
 * one Bullet object, while free colliders and triggers get objects of their own. Setters write the
 * settings and, where pairs or shapes depend on them, take objects out of the world and put them
 * back. Forces and move targets wait in the body until Step, which turns them into velocities and
 * kinematic targets, advances Bullet once, refreshes the attached poses, gathers the contacts and
 * lets the tracker turn them into events. One pair rule serves the broadphase, the dispatcher and
 * the contact collection.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include "engine/physics/bullet/SceneBroadphase.h"
#include "engine/physics/bullet/SceneRecords.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// Bullet takes a mass of 0 as immovable, so a dynamic body with a zero or negative mass is raised
// to this; it also keeps the divisions by mass in ApplyPendingMotion finite.
constexpr float minimumMass = 1e-7f;
constexpr float degToRad = 0.0174532924f;

bool IsTriggerTag(const ObjectTag* tag) { return tag->collider && tag->collider->settings.isTrigger; }

// A body's own object answers with the body's layer, whatever layers its solids carry.
int LayerOf(const ObjectTag* tag) { return tag->collider ? tag->collider->settings.layer : tag->body->settings.layer; }

// Both orders give the same id: keys 7 and 3 become 3 in the high half and 7 in the low half. Keys
// must fit in 32 bits for ids to stay distinct.
uint64_t PairId(ColliderKey a, ColliderKey b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

/// Whether two scene objects may form a pair at all: at least one side belongs to a body, layers collide, a solid
/// pair has a dynamic side, and bodies linked by a joint stay apart unless the joint lets them collide.
bool PairAllowed(const ObjectTag* a, const ObjectTag* b, const LayerMatrix& layers) {
  if (!a || !b) return false;
  if (!a->body && !b->body) return false;
  // Keeps a body's triggers from meeting its own solids or each other.
  if (a->body == b->body) return false;
  // A body without solids still has an object in the world, with an empty compound as its shape;
  // its triggers pair through their own objects.
  if (!a->collider && a->body->solids.empty()) return false;
  if (!b->collider && b->body->solids.empty()) return false;
  if (!layers.Collides(LayerOf(a), LayerOf(b))) return false;
  if (!IsTriggerTag(a) && !IsTriggerTag(b)) {
    // Being kinematic or having no body both count as not dynamic, so two kinematic bodies never
    // form a solid pair, though a trigger on either side lets them through.
    bool dynamicA = a->body && !a->body->settings.kinematic;
    bool dynamicB = b->body && !b->body->settings.kinematic;
    if (!dynamicA && !dynamicB) return false;
  }
  // Asks the rigid bodies rather than the paired objects, so a trigger attached to a linked body
  // is kept apart as well.
  if (a->body && b->body && !a->body->rigid->checkCollideWith(b->body->rigid.get())) return false;
  return true;
}

/// The collider a pair's side stands for: a collider's own object, or a body's object whose shape is its one solid.
const SceneCollider* SideCollider(const ObjectTag* tag) {
  if (tag->collider) return tag->collider;
  return tag->body->solids.size() == 1 ? tag->body->solids.front() : nullptr;
}

/// Keeps pairs that the filter no longer allows (after a joint, a kinematic switch or a layer change) out of the
/// narrow phase and the solver until the broadphase drops them, and skips the tests of trigger pairs nobody hears.
class SceneDispatcher : public btCollisionDispatcher {
 public:
  // Holds references to the scene's matrix and hearing callback, so later changes to either count
  // without a new dispatcher; both must outlive it.
  SceneDispatcher(btCollisionConfiguration* configuration, const LayerMatrix& layers,
                  const std::function<bool(ColliderKey)>& heard)
      : btCollisionDispatcher(configuration), layers(layers), heard(heard) {
    setNearCallback(&SceneDispatcher::NearCallback);
  }
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && PairAllowed(TagOf(a), TagOf(b), layers);
  }
  // Guards the solver's side: a manifold left from before the filter changed could otherwise still
  // push the bodies.
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsResponse(a, b) && PairAllowed(TagOf(a), TagOf(b), layers);
  }

 private:
  /// Whether the pair can only give trigger messages, and neither side hears them. A compound's test makes and drops
  /// a manifold per touching child, so a pair with one is always tested.
  bool Unheard(const btCollisionObject* a, const btCollisionObject* b) const {
    // With no callback set, every trigger pair counts as heard and is tested.
    if (!heard) return false;
    const ObjectTag* tagA = TagOf(a);
    const ObjectTag* tagB = TagOf(b);
    if (!tagA || !tagB || (!IsTriggerTag(tagA) && !IsTriggerTag(tagB))) return false;
    if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound()) return false;
    const SceneCollider* colliderA = SideCollider(tagA);
    const SceneCollider* colliderB = SideCollider(tagB);
    return colliderA && colliderB && !heard(colliderA->key) && !heard(colliderB->key);
  }

  /// An unheard pair keeps the algorithm, and with it the manifolds, made when it was first tested: Bullet adds and
  /// releases manifolds by swapping them within one array, and the solver takes solid contacts in that array's order.
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& base, const btDispatcherInfo& info) {
    auto& dispatcher = static_cast<SceneDispatcher&>(base);
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The first test of a pair has no algorithm yet and goes through the default path, which makes
    // one. From then on an unheard pair only has its points cleared, so CollectContacts finds an
    // empty manifold and skips it.
    if (pair.m_algorithm && dispatcher.Unheard(a, b)) {
      dispatcher.manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(dispatcher.manifolds);
      for (int i = 0; i < dispatcher.manifolds.size(); ++i) dispatcher.manifolds[i]->clearManifold();
      return;
    }
    defaultNearCallback(pair, base, info);
  }

  const LayerMatrix& layers;
  const std::function<bool(ColliderKey)>& heard;
  btManifoldArray manifolds;
};

// The pair cache asks this when a new overlap is added, not again for pairs it already holds. That
// is why a change of layer, joint or kinematic state takes objects out of the world and adds them
// back.
struct SceneFilter : btOverlapFilterCallback {
  explicit SceneFilter(const LayerMatrix& layers) : layers(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    return PairAllowed(TagOf(o0), TagOf(o1), layers);
  }
  const LayerMatrix& layers;
};

/// Bullet's world without the motion-state hand-over at the end of each step: the scene reads every pose from the
/// bodies themselves, and a body's motion state only carries a kinematic target in (see TargetMotionState), so what
/// Bullet would write into the motion states of dynamic bodies is never read.
class SceneDynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void synchronizeMotionStates() override {}
};

// A body's object answers with the material of its solid with the lowest key, since `solids` is
// kept sorted by key. Null means the object has no tag or the body has no solids.
const SceneMaterial* MaterialOf(const btCollisionObject* object) {
  const ObjectTag* tag = TagOf(object);
  if (!tag) return nullptr;
  if (tag->collider) return &tag->collider->settings.material;
  if (tag->body && !tag->body->solids.empty()) return &tag->body->solids.front()->settings.material;
  return nullptr;
}

// When two materials ask for different modes, the one with the higher rank decides for both.
int CombineRank(PhysicMaterialCombine mode) {
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return 0;
    case PhysicMaterialCombine::Minimum:
      return 1;
    case PhysicMaterialCombine::Multiply:
      return 2;
    case PhysicMaterialCombine::Maximum:
      return 3;
  }
  return 0;
}

// For example, 0.4 with Average against 0.8 with Minimum gives ranks 0 and 1, so Minimum wins and
// the result is 0.4. Swapping the sides gives the same value, so Bullet's order of the two objects
// does not matter.
float Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB) {
  PhysicMaterialCombine mode = CombineRank(modeA) >= CombineRank(modeB) ? modeA : modeB;
  switch (mode) {
    case PhysicMaterialCombine::Average:
      return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum:
      return std::min(a, b);
    case PhysicMaterialCombine::Multiply:
      return a * b;
    case PhysicMaterialCombine::Maximum:
      return std::max(a, b);
  }
  return a;
}

// Reads the materials from the settings while contact points are made; the values stored in the
// Bullet objects serve only when one side has no material.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
  const SceneMaterial* ma = MaterialOf(a);
  const SceneMaterial* mb = MaterialOf(b);
  if (!ma || !mb) return a->getFriction() * b->getFriction();
  return Combine(ma->friction, mb->friction, ma->frictionCombine, mb->frictionCombine);
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  const SceneMaterial* ma = MaterialOf(a);
  const SceneMaterial* mb = MaterialOf(b);
  if (!ma || !mb) return a->getRestitution() * b->getRestitution();
  return Combine(ma->bounciness, mb->bounciness, ma->bounceCombine, mb->bounceCombine);
}

// With drag 0.5 and a step of 0.02 the factor is 0.99. With drag 60 it would be -0.2 and is
// clamped to 0, so strong drag stops the body instead of reversing it. Negative drag counts as
// none.
btVector3 Damped(const btVector3& v, float drag, float dt) {
  return v * std::clamp(1.0f - std::max(drag, 0.0f) * dt, 0.0f, 1.0f);
}

// Compares x, y and z only, leaving out the fourth float, which is padding and may differ between
// equal vectors.
bool SameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

/// Bit for bit, so that a pose that compares equal gives the same products.
bool SamePose(const btTransform& a, const btTransform& b) {
  return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
         SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

// Bullet's hinge turns about the z axis of its frame, so the frame's rotation carries z onto
// `axis`. An axis of almost no length cannot be normalised and falls back to x.
btTransform HingeFrame(const btVector3& anchor, const btVector3& axis) {
  btVector3 z = axis.length2() > 1e-12f ? axis.normalized() : btVector3(1, 0, 0);
  btQuaternion rotation = shortestArcQuat(btVector3(0, 0, 1), z);
  return btTransform(rotation, anchor);
}

}  // namespace

// The world keeps raw pointers to the configuration, dispatcher, broadphase and solver, and the
// pair cache one to the filter, so all of them must live as long as the world is used.
PhysicsScene::PhysicsScene()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<SceneDispatcher>(configuration.get(), layers, triggerHeard)),
      broadphase(std::make_unique<SceneBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world(
          std::make_unique<SceneDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get())),
      filter(std::make_unique<SceneFilter>(layers)) {
  // ApplyPendingMotion adds gravity itself, before drag and the linear factor; gravity in the
  // world as well would risk counting it twice.
  world->setGravity(btVector3(0, 0, 0));
  // Bullet then refreshes the boxes of active objects only. Free colliders are put to sleep, so
  // whoever moves one must call updateSingleAabb, as SetColliderPose does.
  world->setForceUpdateAllAabbs(false);
  btContactSolverInfo& info = world->getSolverInfo();
  // Without the random order the solver takes its constraints in the order they come, which helps
  // equal input give equal results.
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Contacts that close in slower than 2 units per second get no bounce, so resting bodies do not
  // jitter on bouncy materials.
  info.m_restitutionVelocityThreshold = 2.0f;
  // Push penetrating bodies apart by position only, at every depth: a velocity push would make a landing body pop up
  // and read as airborne for a few steps.
  info.m_splitImpulse = 1;
  // Bullet uses the position push for distances at or below this value. A contact at -0.01
  // qualifies here; with a threshold of -0.04 it would get the velocity push.
  info.m_splitImpulsePenetrationThreshold = 0.0f;
  world->getPairCache()->setOverlapFilterCallback(filter.get());
  // These two hooks are global to Bullet, not owned by this world; each scene that is constructed
  // installs the same functions.
  gCalculateCombinedFrictionCallback = &CombinedFriction;
  gCalculateCombinedRestitutionCallback = &CombinedRestitution;
}

// Everything leaves the world before its owner is freed, joints first because a hinge refers to
// the rigid bodies it links.
PhysicsScene::~PhysicsScene() {
  for (auto& [key, joint] : joints) world->removeConstraint(joint->hinge.get());
  joints.clear();
  for (auto& [key, collider] : colliders) {
    if (collider->object) world->removeCollisionObject(collider->object.get());
  }
  for (auto& [key, body] : bodies) world->removeRigidBody(body->rigid.get());
  colliders.clear();
  bodies.clear();
}

// Throws for an unknown key, unlike the Remove and Has methods, which accept one. The reference
// stays good until the body is removed, because the map holds the bodies by pointer.
SceneBody& PhysicsScene::Body(BodyKey key) const {
  auto it = bodies.find(key);
  if (it == bodies.end()) throw std::out_of_range("unknown physics body");
  return *it->second;
}

SceneCollider& PhysicsScene::Collider(ColliderKey key) const {
  auto it = colliders.find(key);
  if (it == colliders.end()) throw std::out_of_range("unknown collider");
  return *it->second;
}

// ---------------------------------------------------------------------------------------------------------------
// Bodies

BodyKey PhysicsScene::AddBody(const BodySettings& settings) {
  auto body = std::make_unique<SceneBody>();
  // One counter serves bodies, colliders and joints, so a key is not shared between the kinds
  // either. Zero stands for no body in the settings.
  body->key = nextKey++;
  body->settings = settings;
  body->tag = ObjectTag{body.get(), nullptr};
  body->compound = std::make_unique<btCompoundShape>(true, 0);
  body->motion = std::make_unique<TargetMotionState>();
  // Must be set before the rigid body is built, since Bullet's constructor takes the starting pose
  // from the motion state.
  body->motion->pose = settings.pose;
  // The mass and inertia given here are provisional; UpdateMassProperties replaces them before the
  // body enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, body->motion.get(), body->compound.get(), btVector3(1, 1, 1));
  // Drag is applied in ApplyPendingMotion, so Bullet's own damping stays off.
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  body->rigid = std::make_unique<btRigidBody>(info);
  // The tag lives inside the heap-allocated SceneBody, so this pointer survives changes to the
  // map.
  body->rigid->setUserPointer(&body->tag);
  body->rigid->setFlags(body->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->rigid->setGravity(btVector3(0, 0, 0));
  // Bullet must not put the body to sleep, because ApplyPendingMotion sets velocities without
  // waking it.
  body->rigid->setActivationState(DISABLE_DEACTIVATION);
  body->rigid->setLinearFactor(settings.linearFactor);
  body->rigid->setAngularFactor(settings.angularFactor);
  // Comes before addRigidBody, which treats a body flagged static differently: it puts it to sleep
  // and leaves it out of the list of moving bodies.
  UpdateMassProperties(*body);
  BodyKey key = body->key;
  SceneBody& ref = *body;
  bodies.emplace(key, std::move(body));
  // Bodies are appended as their keys grow, so Step visits them in key order. The pointers do not
  // own; RemoveBody must erase the entry together with the map's.
  bodyOrder.push_back(&ref);
  world->addRigidBody(ref.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  ApplyContinuous(ref);
  return key;
}

void PhysicsScene::RemoveBody(BodyKey key) {
  auto it = bodies.find(key);
  if (it == bodies.end()) return;
  SceneBody& body = *it->second;
  // The keys are gathered first because RemoveJoint erases from `joints`, which would break the
  // loop over it.
  std::vector<JointKey> linked;
  for (auto& [jointKey, joint] : joints) {
    if (joint->settings.body == key || joint->settings.connected == key) linked.push_back(jointKey);
  }
  for (JointKey joint : linked) RemoveJoint(joint);
  // A copy, since DetachFromBody erases from the body's own lists.
  std::vector<SceneCollider*> attached = body.solids;
  attached.insert(attached.end(), body.triggers.begin(), body.triggers.end());
  // The body leaves the world before its colliders are detached. DetachFromBody then sees no
  // broadphase handle and skips RebuildCompound, which would put the dying body back into the
  // world. The colliders themselves survive as free ones at their last world pose.
  world->removeRigidBody(body.rigid.get());
  for (SceneCollider* collider : attached) DetachFromBody(*collider);
  std::erase(bodyOrder, &body);
  bodies.erase(it);
}

bool PhysicsScene::HasBody(BodyKey body) const { return bodies.count(body) != 0; }

const BodySettings& PhysicsScene::GetBodySettings(BodyKey body) const { return Body(body).settings; }

btTransform PhysicsScene::BodyPose(BodyKey key) const { return Body(key).rigid->getWorldTransform(); }

// Moves the body at once and keeps its velocity. An earlier MoveBody that has not been applied yet
// is dropped.
void PhysicsScene::TeleportBody(BodyKey key, const btTransform& pose) {
  SceneBody& body = Body(key);
  body.rigid->setCenterOfMassTransform(pose);
  // Bullet derives a kinematic body's velocity from the gap between this pose and the new one.
  // Setting both to the same pose keeps a jump from turning into a huge velocity.
  body.rigid->setInterpolationWorldTransform(pose);
  body.motion->pose = pose;
  body.moveTarget.reset();
  world->updateSingleAabb(body.rigid.get());
  UpdateAttachedPoses(body);
}

// Only records the target, and the last call before Step wins. A kinematic body is swept there, so
// 0.1 units in a step of 0.02 gives it a velocity of 5; a dynamic body is teleported.
void PhysicsScene::MoveBody(BodyKey key, const btTransform& pose) { Body(key).moveTarget = pose; }

btTransform PhysicsScene::PendingPose(BodyKey key) const {
  const SceneBody& body = Body(key);
  return body.moveTarget ? *body.moveTarget : body.rigid->getWorldTransform();
}

btVector3 PhysicsScene::LinearVelocity(BodyKey key) const { return Body(key).rigid->getLinearVelocity(); }

btVector3 PhysicsScene::AngularVelocity(BodyKey key) const { return Body(key).rigid->getAngularVelocity(); }

// Ignored for a kinematic body, whose velocity Bullet works out from its movement.
void PhysicsScene::SetLinearVelocity(BodyKey key, const btVector3& velocity) {
  SceneBody& body = Body(key);
  if (body.settings.kinematic) return;
  body.rigid->setLinearVelocity(velocity);
}

void PhysicsScene::SetAngularVelocity(BodyKey key, const btVector3& velocity) {
  SceneBody& body = Body(key);
  if (body.settings.kinematic) return;
  body.rigid->setAngularVelocity(velocity);
}

// Sums up per mode until the next Step, where ApplyPendingMotion scales each sum by mass and time
// and then clears it.
void PhysicsScene::AddForce(BodyKey key, const btVector3& force, ForceMode mode) {
  SceneBody& body = Body(key);
  if (body.settings.kinematic) return;
  switch (mode) {
    case ForceMode::Force:
      body.force += force;
      break;
    case ForceMode::Acceleration:
      body.acceleration += force;
      break;
    case ForceMode::Impulse:
      body.impulse += force;
      break;
    case ForceMode::VelocityChange:
      body.velocityChange += force;
      break;
  }
}

// Works like AddForce, with the inverse inertia tensor in place of the mass.
void PhysicsScene::AddTorque(BodyKey key, const btVector3& torque, ForceMode mode) {
  SceneBody& body = Body(key);
  if (body.settings.kinematic) return;
  switch (mode) {
    case ForceMode::Force:
      body.torque += torque;
      break;
    case ForceMode::Acceleration:
      body.angularAcceleration += torque;
      break;
    case ForceMode::Impulse:
      body.angularImpulse += torque;
      break;
    case ForceMode::VelocityChange:
      body.angularVelocityChange += torque;
      break;
  }
}

// The mass is remembered for a kinematic body too, but Bullet keeps seeing 0 until SetKinematic
// makes the body dynamic.
void PhysicsScene::SetMass(BodyKey key, float mass) {
  SceneBody& body = Body(key);
  body.settings.mass = mass;
  UpdateMassProperties(body);
}

void PhysicsScene::SetDrag(BodyKey key, float drag) { Body(key).settings.drag = drag; }

void PhysicsScene::SetAngularDrag(BodyKey key, float angularDrag) { Body(key).settings.angularDrag = angularDrag; }

void PhysicsScene::SetUseGravity(BodyKey key, bool useGravity) { Body(key).settings.useGravity = useGravity; }

void PhysicsScene::SetKinematic(BodyKey key, bool kinematic) {
  SceneBody& body = Body(key);
  if (body.settings.kinematic == kinematic) return;
  body.settings.kinematic = kinematic;
  btTransform pose = body.rigid->getWorldTransform();
  body.rigid->setLinearVelocity(btVector3(0, 0, 0));
  body.rigid->setAngularVelocity(btVector3(0, 0, 0));
  // Forces gathered under the old state are dropped, so they cannot take effect after a later
  // switch back.
  body.force = body.acceleration = body.impulse = body.velocityChange = btVector3(0, 0, 0);
  body.torque = body.angularAcceleration = body.angularImpulse = body.angularVelocityChange = btVector3(0, 0, 0);
  UpdateMassProperties(body);
  // The motion state does not follow a dynamic body, so it is brought to the present pose here.
  // With the interpolation pose equal to it, a body that turns kinematic starts without a false
  // velocity.
  body.motion->pose = pose;
  body.rigid->setInterpolationWorldTransform(pose);
  body.rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body.rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  // Whether a solid pair is allowed depends on which sides are dynamic, so the existing pairs must
  // be filtered anew.
  ReAddBody(body);
}

void PhysicsScene::SetFactors(BodyKey key, const btVector3& linearFactor, const btVector3& angularFactor) {
  SceneBody& body = Body(key);
  body.settings.linearFactor = linearFactor;
  body.settings.angularFactor = angularFactor;
  body.rigid->setLinearFactor(linearFactor);
  body.rigid->setAngularFactor(angularFactor);
}

void PhysicsScene::SetContinuous(BodyKey key, bool continuous) {
  SceneBody& body = Body(key);
  body.settings.continuous = continuous;
  ApplyContinuous(body);
}

void PhysicsScene::SetBodyLayer(BodyKey key, int layer) {
  SceneBody& body = Body(key);
  if (body.settings.layer == layer) return;
  body.settings.layer = layer;
  ReAddBody(body);
}

// The inertia comes from the single solid, from the whole compound when there are several, or from
// the first trigger when there are no solids. With no colliders it stays at (1, 1, 1).
void PhysicsScene::UpdateMassProperties(SceneBody& body) {
  float mass = body.settings.kinematic ? 0.0f : std::max(body.settings.mass, minimumMass);
  btVector3 inertia(1, 1, 1);
  if (mass > 0.0f) {
    if (body.solids.size() == 1) {
      inertia = ShapeBuilder::LocalInertia(body.solids.front()->shape, body.solids.front()->settings.shape, mass);
    } else if (body.solids.size() > 1) {
      body.compound->calculateLocalInertia(mass, inertia);
    } else if (!body.triggers.empty()) {
      inertia = ShapeBuilder::LocalInertia(body.triggers.front()->shape, body.triggers.front()->settings.shape, mass);
    }
  }
  body.rigid->setMassProps(mass, inertia);
  // setMassProps changes the static flag according to the mass, so the flags are read and
  // corrected after it. A kinematic body has mass 0 and would otherwise be left marked static.
  int flags = body.rigid->getCollisionFlags();
  if (body.settings.kinematic) {
    flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  }
  body.rigid->setCollisionFlags(flags);
  // Refreshes the world-space inverse inertia that ApplyPendingMotion uses for torques.
  body.rigid->updateInertiaTensor();
}

// Taking the body out drops its pairs and their cached algorithms; putting it back makes the
// broadphase ask the filter again. Joints stay in the world throughout.
void PhysicsScene::ReAddBody(SceneBody& body) {
  world->removeRigidBody(body.rigid.get());
  world->addRigidBody(body.rigid.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  body.rigid->setGravity(btVector3(0, 0, 0));
  body.rigid->setActivationState(DISABLE_DEACTIVATION);
  // Attached triggers are separate objects, yet their pairs depend on the body's joints, so they
  // go through the same round.
  for (SceneCollider* trigger : body.triggers) {
    world->removeCollisionObject(trigger->object.get());
    world->addCollisionObject(trigger->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
}

// Must run after the shape is set, as it measures the shape. A threshold of 0 switches Bullet's
// sweep off.
void PhysicsScene::ApplyContinuous(SceneBody& body) {
  if (!body.settings.continuous || body.solids.empty()) {
    body.rigid->setCcdMotionThreshold(0.0f);
    body.rigid->setCcdSweptSphereRadius(0.0f);
    return;
  }
  btVector3 min, max;
  // The identity pose gives the extents in the body's own frame, so the result does not depend on
  // how the body is turned now.
  body.rigid->getCollisionShape()->getAabb(btTransform::getIdentity(), min, max);
  btVector3 size = max - min;
  float thinnest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
  // Extents of 1, 0.2 and 2 give a threshold of 0.1 and a sphere radius of 0.08: the sweep starts
  // once a step moves the body more than half its thinnest side. The floor of 0.01 keeps a flat
  // shape from switching it off.
  body.rigid->setCcdMotionThreshold(thinnest * 0.5f);
  body.rigid->setCcdSweptSphereRadius(thinnest * 0.4f);
}

// Needed whenever the body's solids, their shapes or their local poses change.
void PhysicsScene::RebuildCompound(SceneBody& body) {
  while (body.compound->getNumChildShapes() > 0) {
    body.compound->removeChildShapeByIndex(body.compound->getNumChildShapes() - 1);
  }
  for (size_t i = 0; i < body.solids.size(); ++i) {
    body.compound->addChildShape(body.solids[i]->settings.pose, body.solids[i]->shape.Get());
    // Child index and place in `solids` must agree, because CollectContacts finds the touched
    // collider from the child index of a contact point.
    body.solids[i]->childIndex = static_cast<int>(i);
  }
  body.compound->recalculateLocalAabb();
  // Bullet sweeps only convex bodies against fast motion: a single convex collider at the body's origin is the
  // body's shape itself, anything else goes through the compound.
  btCollisionShape* shape = body.compound.get();
  if (body.solids.size() == 1) {
    SceneCollider& only = *body.solids.front();
    const btTransform& pose = only.settings.pose;
    bool atOrigin = pose.getOrigin().isZero() && pose.getBasis() == btMatrix3x3::getIdentity();
    if (atOrigin && only.shape.Get()->isConvex()) shape = only.shape.Get();
  }
  // The mass, the re-added pairs and the sweep sizes all depend on the shape, so it is set before
  // them.
  body.rigid->setCollisionShape(shape);
  UpdateMassProperties(body);
  ReAddBody(body);
  ApplyContinuous(body);
}

void PhysicsScene::UpdateAttachedPoses(SceneBody& body) {
  const btTransform& pose = body.rigid->getWorldTransform();
  // Unmoved since the last time: every pose below would come out the same, and a trigger's box in the broadphase
  // is already where it would be set again.
  if (body.attachedCurrent && SamePose(pose, body.attachedFrom)) return;
  body.attachedFrom = pose;
  // Only the body's pose is compared above, so code that changes a collider's local pose or
  // attaches a collider must clear this flag.
  body.attachedCurrent = true;
  // Attached solids have no Bullet object, so their world pose is only a stored value; triggers
  // below must be moved in the world too.
  for (SceneCollider* solid : body.solids) solid->worldPose = pose * solid->settings.pose;
  for (SceneCollider* trigger : body.triggers) {
    trigger->worldPose = pose * trigger->settings.pose;
    trigger->object->setWorldTransform(trigger->worldPose);
    trigger->object->setInterpolationWorldTransform(trigger->worldPose);
    world->updateSingleAabb(trigger->object.get());
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Colliders

ColliderKey PhysicsScene::AddCollider(const ColliderSettings& settings) {
  auto collider = std::make_unique<SceneCollider>();
  collider->key = nextKey++;
  collider->settings = settings;
  // The collider starts out unattached; AttachCollider fills in the body and finds no old object
  // to remove.
  collider->settings.body = 0;
  collider->shape = ShapeBuilder::Build(settings.shape);
  collider->tag = ObjectTag{nullptr, collider.get()};
  ColliderKey key = collider->key;
  SceneCollider& ref = *collider;
  colliders.emplace(key, std::move(collider));
  if (settings.body) {
    AttachCollider(key, settings.body, settings.pose);
  } else {
    ref.worldPose = settings.pose;
    AddColliderObject(ref);
  }
  return key;
}

// Only free colliders and attached triggers have an object; an attached solid has none, and other
// methods tell the cases apart by that. `worldPose` and `body` must be set before the call.
void PhysicsScene::AddColliderObject(SceneCollider& collider) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(collider.shape.Get());
  object->setUserPointer(&collider.tag);
  int flags = collider.settings.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (collider.body) {
    // An attached trigger moves with its body, so it is kinematic and kept awake; a free collider
    // is static and asleep.
    object->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    object->setActivationState(ISLAND_SLEEPING);
  }
  object->setFriction(collider.settings.material.friction);
  object->setRestitution(collider.settings.material.bounciness);
  object->setWorldTransform(collider.worldPose);
  object->setInterpolationWorldTransform(collider.worldPose);
  collider.object = std::move(object);
  world->addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsScene::RemoveColliderObject(SceneCollider& collider) {
  if (!collider.object) return;
  world->removeCollisionObject(collider.object.get());
  collider.object.reset();
}

// Turns the collider into a free one where it stands: its world pose becomes its own pose, and it
// gets a static object.
void PhysicsScene::DetachFromBody(SceneCollider& collider) {
  SceneBody* body = collider.body;
  if (!body) return;
  if (collider.settings.isTrigger) {
    RemoveColliderObject(collider);
    std::erase(body->triggers, &collider);
  } else {
    std::erase(body->solids, &collider);
    collider.childIndex = -1;
    if (bodies.count(body->key) && body->rigid->getBroadphaseHandle()) RebuildCompound(*body);
  }
  collider.body = nullptr;
  collider.tag.body = nullptr;
  collider.settings.body = 0;
  collider.settings.pose = collider.worldPose;
  AddColliderObject(collider);
}

void PhysicsScene::AttachCollider(ColliderKey key, BodyKey bodyKey, const btTransform& localPose) {
  SceneCollider& collider = Collider(key);
  // Pairs end without an exit event; if the collider still touches something after the next Step,
  // it gets a fresh enter.
  tracker.Forget(key);
  if (collider.body) {
    SceneBody* old = collider.body;
    if (collider.settings.isTrigger) {
      RemoveColliderObject(collider);
      std::erase(old->triggers, &collider);
    } else {
      std::erase(old->solids, &collider);
      RebuildCompound(*old);
    }
    collider.body = nullptr;
  } else {
    RemoveColliderObject(collider);
  }
  collider.settings.pose = localPose;
  collider.settings.body = bodyKey;
  // With key 0 the collider becomes free, and `localPose` is taken as its world pose.
  if (!bodyKey) {
    collider.tag.body = nullptr;
    collider.worldPose = localPose;
    AddColliderObject(collider);
    return;
  }
  SceneBody& body = Body(bodyKey);
  // The body itself has not moved, so without this UpdateAttachedPoses could return early and
  // leave the new collider out.
  body.attachedCurrent = false;
  collider.body = &body;
  collider.tag.body = &body;
  collider.worldPose = body.rigid->getWorldTransform() * localPose;
  if (collider.settings.isTrigger) {
    body.triggers.push_back(&collider);
    // Sorting by key makes the child order, and the first collider that supplies material or
    // inertia, independent of the order of attaching.
    std::sort(body.triggers.begin(), body.triggers.end(),
              [](const SceneCollider* x, const SceneCollider* y) { return x->key < y->key; });
    AddColliderObject(collider);
    // A trigger matters for the inertia only while the body has no solids.
    if (body.solids.empty()) UpdateMassProperties(body);
  } else {
    body.solids.push_back(&collider);
    std::sort(body.solids.begin(), body.solids.end(),
              [](const SceneCollider* x, const SceneCollider* y) { return x->key < y->key; });
    RebuildCompound(body);
  }
}

void PhysicsScene::RemoveCollider(ColliderKey key) {
  auto it = colliders.find(key);
  if (it == colliders.end()) return;
  SceneCollider& collider = *it->second;
  tracker.Forget(key);
  // Contact must not go on reporting a collider that is gone.
  std::erase_if(contacts, [key](const auto& entry) { return entry.second.a == key || entry.second.b == key; });
  if (collider.body) {
    SceneBody* body = collider.body;
    if (collider.settings.isTrigger) {
      RemoveColliderObject(collider);
      std::erase(body->triggers, &collider);
    } else {
      std::erase(body->solids, &collider);
      // The compound points at the collider's shape, so it is rebuilt before the erase below frees
      // that shape.
      RebuildCompound(*body);
    }
  } else {
    RemoveColliderObject(collider);
  }
  colliders.erase(it);
}

bool PhysicsScene::HasCollider(ColliderKey collider) const { return colliders.count(collider) != 0; }

const ColliderSettings& PhysicsScene::GetColliderSettings(ColliderKey collider) const {
  return Collider(collider).settings;
}

btTransform PhysicsScene::ColliderWorldPose(ColliderKey collider) const { return Collider(collider).worldPose; }

BodyKey PhysicsScene::ColliderBody(ColliderKey collider) const { return Collider(collider).settings.body; }

bool PhysicsScene::IsTrigger(ColliderKey collider) const { return Collider(collider).settings.isTrigger; }

void PhysicsScene::SetColliderShape(ColliderKey key, const ShapeDesc& shape) {
  SceneCollider& collider = Collider(key);
  if (collider.settings.shape == shape) return;
  // Built before anything is changed, so a failure to build leaves the collider as it was.
  BuiltShape built = ShapeBuilder::Build(shape);
  collider.settings.shape = shape;
  if (collider.object) {
    // A pair's cached algorithm depends on the shape types: take the object out while its shape changes.
    world->removeCollisionObject(collider.object.get());
    collider.shape = std::move(built);
    collider.object->setCollisionShape(collider.shape.Get());
    world->addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // The first trigger supplies the inertia of a body without solids, so its new shape changes
    // the mass properties.
    if (collider.body && collider.body->solids.empty()) UpdateMassProperties(*collider.body);
  } else {
    SceneBody& body = *collider.body;
    // The compound still points at the old shape until it is rebuilt.
    BuiltShape old = std::move(collider.shape);
    collider.shape = std::move(built);
    RebuildCompound(body);
  }
}

// `pose` is a world pose for a free collider and relative to the body for an attached one.
void PhysicsScene::SetColliderPose(ColliderKey key, const btTransform& pose) {
  SceneCollider& collider = Collider(key);
  collider.settings.pose = pose;
  if (!collider.body) {
    collider.worldPose = pose;
    collider.object->setWorldTransform(pose);
    collider.object->setInterpolationWorldTransform(pose);
    world->updateSingleAabb(collider.object.get());
    return;
  }
  SceneBody& body = *collider.body;
  body.attachedCurrent = false;
  if (collider.settings.isTrigger) {
    UpdateAttachedPoses(body);
    world->updateSingleAabb(collider.object.get());
  } else {
    collider.worldPose = body.rigid->getWorldTransform() * pose;
    RebuildCompound(body);
  }
}

void PhysicsScene::SetColliderTrigger(ColliderKey key, bool isTrigger) {
  SceneCollider& collider = Collider(key);
  if (collider.settings.isTrigger == isTrigger) return;
  if (!collider.body) {
    RemoveColliderObject(collider);
    collider.settings.isTrigger = isTrigger;
    AddColliderObject(collider);
    return;
  }
  BodyKey body = collider.body->key;
  btTransform local = collider.settings.pose;
  // AttachCollider picks the list to leave by the trigger flag, so the flag may change only while
  // the collider is free. The local pose is saved first because this call overwrites it.
  AttachCollider(key, 0, collider.worldPose);
  collider.settings.isTrigger = isTrigger;
  AttachCollider(key, body, local);
}

void PhysicsScene::SetColliderLayer(ColliderKey key, int layer) {
  SceneCollider& collider = Collider(key);
  if (collider.settings.layer == layer) return;
  collider.settings.layer = layer;
  // An attached solid has no object, and its pairs go by the body's layer, so there only the
  // stored setting changes.
  if (collider.object) {
    world->removeCollisionObject(collider.object.get());
    world->addCollisionObject(collider.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
}

void PhysicsScene::SetColliderMaterial(ColliderKey key, const SceneMaterial& material) {
  SceneCollider& collider = Collider(key);
  collider.settings.material = material;
  // These copies are only the fallback of the combine functions, which otherwise read the settings
  // directly.
  if (collider.object) {
    collider.object->setFriction(material.friction);
    collider.object->setRestitution(material.bounciness);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Joints

JointKey PhysicsScene::AddHinge(const HingeSettings& settings) {
  SceneBody& body = Body(settings.body);
  SceneBody* connected = settings.connected ? &Body(settings.connected) : nullptr;
  btTransform frameA = HingeFrame(settings.anchor, settings.axis);
  // The hinge frame in world space at the present pose. Expressed in the other body's frame it
  // makes both frames coincide, so the joint starts at angle 0 without a pull.
  btTransform worldFrame = body.rigid->getWorldTransform() * frameA;
  btTransform frameB;
  btRigidBody* other = connected ? connected->rigid.get() : &btTypedConstraint::getFixedBody();
  if (connected) {
    frameB = connected->rigid->getWorldTransform().inverse() * worldFrame;
  } else {
    frameB = worldFrame;
  }
  // Replaces only the position; the axis still comes from the present pose. The anchor is in the
  // connected body's frame, or in world space when there is none, since Bullet's fixed body sits
  // at the origin.
  if (!settings.autoConfigureConnectedAnchor) frameB.setOrigin(settings.connectedAnchor);

  auto joint = std::make_unique<SceneJoint>();
  joint->key = nextKey++;
  joint->settings = settings;
  joint->hinge = std::make_unique<btHingeConstraint>(*body.rigid, *other, frameA, frameB, false);
  if (settings.useLimits) {
    joint->hinge->setLimit(settings.minAngle * degToRad, settings.maxAngle * degToRad);
  }
  // The second argument tells Bullet to keep the linked bodies apart, which PairAllowed then sees
  // through checkCollideWith.
  world->addConstraint(joint->hinge.get(), !settings.enableCollision);
  JointKey key = joint->key;
  joints.emplace(key, std::move(joint));
  // Pairs that existed before the link are filtered again.
  ReAddBody(body);
  if (connected) ReAddBody(*connected);
  return key;
}

void PhysicsScene::RemoveJoint(JointKey key) {
  auto it = joints.find(key);
  if (it == joints.end()) return;
  world->removeConstraint(it->second->hinge.get());
  // Copied because the erase destroys the joint, while its body keys are still needed. Both bodies
  // are added again so that pairs the joint held back can form.
  HingeSettings settings = it->second->settings;
  joints.erase(it);
  if (HasBody(settings.body)) ReAddBody(Body(settings.body));
  if (settings.connected && HasBody(settings.connected)) ReAddBody(Body(settings.connected));
}

void PhysicsScene::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Refreshing takes every object out and back in, so a call that changes nothing ends here.
  if (layers.GetIgnoreLayerCollision(a, b) == ignore) return;
  layers.IgnoreLayerCollision(a, b, ignore);
  RefreshAllPairs();
}

// Attached triggers are left to ReAddBody, which handles them along with their body.
void PhysicsScene::RefreshAllPairs() {
  for (auto& [key, collider] : colliders) {
    if (collider->object && !collider->body) {
      world->removeCollisionObject(collider->object.get());
      world->addCollisionObject(collider->object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
  }
  for (auto& [key, body] : bodies) ReAddBody(*body);
}

bool PhysicsScene::HasJoint(JointKey joint) const { return joints.count(joint) != 0; }

// In degrees; an unknown joint gives 0 instead of throwing.
float PhysicsScene::HingeAngle(JointKey key) const {
  auto it = joints.find(key);
  if (it == joints.end()) return 0.0f;
  return it->second->hinge->getHingeAngle() / degToRad;
}

btVector3 PhysicsScene::HingeConnectedAnchor(JointKey key) const {
  auto it = joints.find(key);
  if (it == joints.end()) return btVector3(0, 0, 0);
  return it->second->hinge->getBFrame().getOrigin();
}

// ---------------------------------------------------------------------------------------------------------------
// Stepping

void PhysicsScene::ApplyPendingMotion(SceneBody& body, float dt) {
  if (body.settings.kinematic) {
    // Bullet reads this pose at the start of the step and derives the velocity from it. Without a
    // target the body is told to stay where it is, so its velocity becomes 0.
    body.motion->pose = body.moveTarget ? *body.moveTarget : body.rigid->getWorldTransform();
    body.moveTarget.reset();
    return;
  }
  if (body.moveTarget) TeleportBody(body.key, *body.moveTarget);
  float mass = std::max(body.settings.mass, minimumMass);
  btVector3 v = body.rigid->getLinearVelocity();
  if (body.settings.useGravity) v += gravity * dt;
  // With mass 2 and a step of 0.02, a value of 10 adds 0.1 as a force, 0.2 as an acceleration, 5
  // as an impulse and 10 as a velocity change.
  v += (body.force / mass + body.acceleration) * dt + body.impulse / mass + body.velocityChange;
  // Drag also acts on the speed gained in this step, and the factor comes last so that a locked
  // axis ends at exactly 0.
  v = Damped(v, body.settings.drag, dt) * body.settings.linearFactor;

  btVector3 w = body.rigid->getAngularVelocity();
  const btMatrix3x3& inverseInertia = body.rigid->getInvInertiaTensorWorld();
  // Only torque and angular impulse go through the inertia; the other two modes act the same on
  // every body.
  w += inverseInertia * (body.torque * dt + body.angularImpulse) + body.angularAcceleration * dt +
       body.angularVelocityChange;
  w = Damped(w, body.settings.angularDrag, dt) * body.settings.angularFactor;

  body.rigid->setLinearVelocity(v);
  body.rigid->setAngularVelocity(w);
  // Each sum counts for one step only; a lasting force must be added before every Step.
  body.force = body.acceleration = body.impulse = body.velocityChange = btVector3(0, 0, 0);
  body.torque = body.angularAcceleration = body.angularImpulse = body.angularVelocityChange = btVector3(0, 0, 0);
}

std::vector<ContactEvent> PhysicsScene::Step(float dt) {
  // Written this way to turn away NaN as well. Forces and targets then wait for the next valid
  // step.
  if (!(dt > 0.0f)) return {};
  for (SceneBody* body : bodyOrder) {
    ApplyPendingMotion(*body, dt);
    UpdateAttachedPoses(*body);
    // Taken before the solver changes it, so a contact can report how the bodies met rather than
    // how they parted.
    body->approachVelocity = body->rigid->getLinearVelocity();
  }
  // With 0 substeps Bullet takes one step of exactly `dt`, instead of saving up time for steps of
  // a fixed length.
  world->stepSimulation(dt, 0, dt);
  // The step has moved the bodies, so the attached poses are brought up to date before anyone
  // reads them.
  for (SceneBody* body : bodyOrder) UpdateAttachedPoses(*body);
  CollectContacts(stepPairs);
  // Update hands `stepPairs` back empty, ready for the next step.
  return tracker.Update(std::move(stepPairs));
}

void PhysicsScene::CollectContacts(std::vector<TouchingPair>& touching) {
  // Contacts describe the latest step alone, so pointers from Contact do not outlast it.
  contacts.clear();
  int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
    if (manifold->getNumContacts() == 0) continue;
    const ObjectTag* tag0 = TagOf(manifold->getBody0());
    const ObjectTag* tag1 = TagOf(manifold->getBody1());
    // A pair whose filter changed since the broadphase made it may keep stale points.
    if (!PairAllowed(tag0, tag1, layers)) continue;
    bool trigger = IsTriggerTag(tag0) || IsTriggerTag(tag1);
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& point = manifold->getContactPoint(j);
      float distance = point.getDistance();
      // Triggers touch only when the shapes meet or overlap, while solids count as touching below
      // `solidTouchDistance`.
      if (trigger ? distance > 0.0f : distance >= solidTouchDistance) continue;
      SceneCollider* c0 = tag0->collider ? tag0->collider : tag0->body->SolidAt(point.m_index0);
      SceneCollider* c1 = tag1->collider ? tag1->collider : tag1->body->SolidAt(point.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      // Adds one entry per point; the tracker orders the keys and removes the duplicates.
      touching.push_back({c0->key, c1->key, trigger});
      if (trigger) continue;
      SceneContact& contact = contacts[PairId(c0->key, c1->key)];
      bool flipped = c0->key > c1->key;
      SceneCollider* a = flipped ? c1 : c0;
      SceneCollider* b = flipped ? c0 : c1;
      // The first point of a pair fills in the keys and the velocity; further points, even from
      // another manifold, only add to the list.
      if (contact.points.empty()) {
        contact.a = a->key;
        contact.b = b->key;
        btVector3 va = a->body ? a->body->approachVelocity : btVector3(0, 0, 0);
        btVector3 vb = b->body ? b->body->approachVelocity : btVector3(0, 0, 0);
        // The velocity of `a` as seen from `b`; a collider without a body counts as still.
        contact.relativeVelocity = va - vb;
      }
      SceneContactPoint out;
      out.point = (point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f;
      // Bullet's normal points from its second object to its first. If those have keys 9 and 4,
      // `a` is 4 and the normal is reversed, so it always points from `b` to `a`.
      out.normal = flipped ? -point.m_normalWorldOnB : point.m_normalWorldOnB;
      out.separation = distance;
      contact.points.push_back(out);
    }
  }
}

// The keys may come in either order, but the contact is stored with the lower key as `a`. Trigger
// pairs give null, as they keep no points.
const SceneContact* PhysicsScene::Contact(ColliderKey a, ColliderKey b) const {
  auto it = contacts.find(PairId(a, b));
  return it == contacts.end() ? nullptr : &it->second;
}

}  // namespace engine
