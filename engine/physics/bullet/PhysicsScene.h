#pragma once

#include "engine/physics/ForceMode.h"
#include "engine/physics/PhysicMaterialCombine.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/LayerMatrix.h"
#include "engine/physics/bullet/SceneKeys.h"
#include "engine/physics/bullet/ShapeDesc.h"

#include <LinearMath/btTransform.h>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace engine {

struct SceneCollider;
struct SceneBody;
struct SceneJoint;
class SceneQueries;
class SceneBroadphase;

struct SceneMaterial {
  float friction = 0.6f;
  float bounciness = 0.0f;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct ColliderSettings {
  ShapeDesc shape;
  /// World pose of the collider's frame for a static collider; for one attached to a body, its pose in the body's
  /// frame. The frame already includes the collider's centre offset.
  btTransform pose = btTransform::getIdentity();
  BodyKey body = 0;  ///< 0: static
  bool isTrigger = false;
  int layer = 0;
  SceneMaterial material;
};

struct BodySettings {
  btTransform pose = btTransform::getIdentity();  ///< world pose; the body's centre of mass is its origin
  float mass = 1.0f;
  float drag = 0.0f;  ///< per second: each step scales the velocity by max(0, 1 − drag·dt); below 0 counts as 0
  float angularDrag = 0.05f;  ///< per second, as drag
  bool useGravity = true;
  bool kinematic = false;
  btVector3 linearFactor{1, 1, 1};   ///< 0 on a world axis freezes motion along it
  btVector3 angularFactor{1, 1, 1};  ///< 0 on a world axis freezes rotation about it
  bool continuous = false;           ///< swept collision against fast motion
  int layer = 0;
};

struct HingeSettings {
  BodyKey body = 0;
  BodyKey connected = 0;                     ///< 0: the joint holds the body to a fixed point in the world
  btVector3 anchor{0, 0, 0};                 ///< in the body's frame
  btVector3 axis{1, 0, 0};                   ///< in the body's frame
  btVector3 connectedAnchor{0, 0, 0};        ///< in the connected body's frame (world when none)
  bool autoConfigureConnectedAnchor = true;  ///< take connectedAnchor from where the anchor is now
  bool useLimits = false;
  float minAngle = 0.0f;  ///< degrees about the axis, relative to the pose when the joint was made
  float maxAngle = 0.0f;
  bool enableCollision = false;  ///< let the two linked bodies collide with each other
};

/// One contact point of a solid pair after a step. `normal` points from collider b toward collider a.
struct SceneContactPoint {
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  float separation = 0.0f;  ///< negative when penetrating
};

struct SceneContact {
  ColliderKey a = 0;
  ColliderKey b = 0;
  std::vector<SceneContactPoint> points;
  /// Velocity of a's body minus velocity of b's body as they entered the step, before the contact was resolved.
  btVector3 relativeVelocity{0, 0, 0};
};

/// The Bullet world behind the physics components, with no knowledge of scene objects: bodies, colliders and joints
/// identified by keys, stepped by hand, queried through SceneQueries.
///
/// Single-threaded and deterministic for one binary: objects are kept and processed in key (creation) order and
/// the solver's order is never randomised, so two scenes fed the same calls give the same results.
///
/// Forces, gravity and drag are applied by the scene itself at the start of each step, from accumulators; Bullet's
/// own gravity, damping and force clearing are switched off.
class PhysicsScene {
 public:
  PhysicsScene();
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  // Bodies.
  BodyKey AddBody(const BodySettings& settings);
  /// Removes the body and the joints that use it; its colliders stay as static colliders where they are now.
  void RemoveBody(BodyKey body);
  bool HasBody(BodyKey body) const;
  const BodySettings& GetBodySettings(BodyKey body) const;

  btTransform BodyPose(BodyKey body) const;
  /// Moves the body at once (world, motion state and interpolation transforms); velocities are kept.
  void TeleportBody(BodyKey body, const btTransform& pose);
  /// Kinematic body: moves it to `pose` during the next step, pushing what lies in its way. Dynamic body: teleports
  /// it at the start of the next step.
  void MoveBody(BodyKey body, const btTransform& pose);
  /// Where the body will be moved at the next step, or its pose when no move is pending.
  btTransform PendingPose(BodyKey body) const;

  btVector3 LinearVelocity(BodyKey body) const;
  btVector3 AngularVelocity(BodyKey body) const;
  /// Take effect at once.
  void SetLinearVelocity(BodyKey body, const btVector3& velocity);
  void SetAngularVelocity(BodyKey body, const btVector3& velocity);
  /// Accumulated and applied at the start of the next step; kinematic bodies ignore forces.
  void AddForce(BodyKey body, const btVector3& force, ForceMode mode);
  void AddTorque(BodyKey body, const btVector3& torque, ForceMode mode);

  void SetMass(BodyKey body, float mass);
  void SetDrag(BodyKey body, float drag);
  void SetAngularDrag(BodyKey body, float angularDrag);
  void SetUseGravity(BodyKey body, bool useGravity);
  /// Switching re-adds the body to the world with the same filter; becoming kinematic clears its velocities.
  void SetKinematic(BodyKey body, bool kinematic);
  void SetFactors(BodyKey body, const btVector3& linearFactor, const btVector3& angularFactor);
  void SetContinuous(BodyKey body, bool continuous);
  void SetBodyLayer(BodyKey body, int layer);

  // Colliders.
  ColliderKey AddCollider(const ColliderSettings& settings);
  void RemoveCollider(ColliderKey collider);
  bool HasCollider(ColliderKey collider) const;
  const ColliderSettings& GetColliderSettings(ColliderKey collider) const;
  /// The collider's world pose as the scene has it now.
  btTransform ColliderWorldPose(ColliderKey collider) const;
  BodyKey ColliderBody(ColliderKey collider) const;
  bool IsTrigger(ColliderKey collider) const;

  void SetColliderShape(ColliderKey collider, const ShapeDesc& shape);
  /// See ColliderSettings::pose. Moving a static collider updates the world at once.
  void SetColliderPose(ColliderKey collider, const btTransform& pose);
  void SetColliderTrigger(ColliderKey collider, bool isTrigger);
  void SetColliderLayer(ColliderKey collider, int layer);
  void SetColliderMaterial(ColliderKey collider, const SceneMaterial& material);
  /// Attaches to `body` with `localPose` in its frame, or makes the collider static at `localPose` (world) for 0.
  void AttachCollider(ColliderKey collider, BodyKey body, const btTransform& localPose);

  // Joints.
  JointKey AddHinge(const HingeSettings& settings);
  void RemoveJoint(JointKey joint);
  bool HasJoint(JointKey joint) const;
  /// Current angle of a hinge in degrees, relative to the pose when it was made.
  float HingeAngle(JointKey joint) const;
  /// The hinge's anchor in the connected body's frame (the world's without one), as it was made.
  btVector3 HingeConnectedAnchor(JointKey joint) const;

  // World.
  void SetGravity(const btVector3& gravity) { this->gravity = gravity; }
  btVector3 Gravity() const { return gravity; }
  const LayerMatrix& Layers() const { return layers; }
  /// Changes the layer matrix; pairs that already exist are filtered again.
  void IgnoreLayerCollision(int a, int b, bool ignore);
  /// Takes every object out of the broadphase and puts it back, so that every pair is filtered afresh.
  void RefreshAllPairs();
  /// Who hears trigger messages: `heard(collider)` tells whether a message about that collider would reach anyone.
  /// A pair that can only give trigger messages, and that neither side hears, is tested on its first step only and
  /// then counts as not touching until one side hears it again (it enters then). Its Bullet manifold lives as long as
  /// the pair, as when it is tested, so the other pairs keep their order and the solver's results stay the same.
  /// Until this is set, every pair is heard.
  void SetTriggerHearing(std::function<bool(ColliderKey)> heard) { triggerHeard = std::move(heard); }

  /// Advances the world by `dt` seconds and returns the contact events of this step (see ContactTracker).
  std::vector<ContactEvent> Step(float dt);
  /// Contact details of a solid pair that touched in the last step, or null.
  const SceneContact* Contact(ColliderKey a, ColliderKey b) const;
  const std::vector<TouchingPair>& Touching() const { return tracker.Touching(); }

  /// Two contacts count as touching below this separation; solid contacts keep a small offset, as physics engines
  /// report resting contacts slightly apart.
  static constexpr float solidTouchDistance = 0.01f;

 private:
  friend class SceneQueries;

  SceneBody& Body(BodyKey key) const;
  SceneCollider& Collider(ColliderKey key) const;
  void RebuildCompound(SceneBody& body);
  void UpdateMassProperties(SceneBody& body);
  void ReAddBody(SceneBody& body);
  void AddColliderObject(SceneCollider& collider);
  void RemoveColliderObject(SceneCollider& collider);
  void UpdateColliderWorldPose(SceneCollider& collider);
  void UpdateAttachedPoses(SceneBody& body);
  void ApplyPendingMotion(SceneBody& body, float dt);
  void CollectContacts(std::vector<TouchingPair>& touching);
  void ApplyContinuous(SceneBody& body);
  void DetachFromBody(SceneCollider& collider);

  // Declared before the Bullet objects that keep references to them.
  LayerMatrix layers;
  std::function<bool(ColliderKey)> triggerHeard;
  std::unique_ptr<btDefaultCollisionConfiguration> configuration;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<SceneBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::unique_ptr<btOverlapFilterCallback> filter;

  std::map<BodyKey, std::unique_ptr<SceneBody>> bodies;
  std::vector<SceneBody*> bodyOrder;  ///< the bodies in key order, walked every step
  std::map<ColliderKey, std::unique_ptr<SceneCollider>> colliders;
  std::map<JointKey, std::unique_ptr<SceneJoint>> joints;
  uint32_t nextKey = 1;

  btVector3 gravity{0, -9.81f, 0};
  ContactTracker tracker;
  std::vector<TouchingPair> stepPairs;  ///< the pairs of the step being made; its storage is kept
  std::unordered_map<uint64_t, SceneContact> contacts;
};

}  // namespace engine
