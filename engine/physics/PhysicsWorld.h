#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/bullet/SceneKeys.h"

#include <functional>
#include <memory>
#include <vector>

class btTransform;

namespace engine {

class Collider;
class Joint;
class PhysicsScene;
class Rigidbody;
struct BodySettings;
struct ColliderSettings;
struct ContactEvent;
struct ShapeDesc;

/// The physics of one engine run, on a persistent object named "PhysicsWorld" made on first use. In each fixed
/// step (after FixedUpdate) it pushes moved transforms into the simulation, makes pending joints, steps, writes the
/// bodies' poses back to their transforms and sends the step's trigger and collision messages.
///
/// Messages go, for each side of a pair, to every behaviour (enabled or not) on the collider's object and, when the
/// collider belongs to a body on another object, on the body's object, whose class overrides the message; each call
/// is contained by SafeCall. A side whose objects hold no such behaviour costs no `Collision`. Within a step: trigger
/// pairs, then solid pairs; enters and exits before stays; pairs in the order their colliders entered the world.
/// Stay is sent on every step the pair touches, the first one included. A pair produces messages only when at
/// least one side has a body, and a solid pair only when at least one side is not kinematic.
///
/// Single-threaded and deterministic: the same scene built the same way steps to the same poses.
class PhysicsWorld final : public Behaviour {
  ENGINE_TYPE(PhysicsWorld)

  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The current engine's world, made when missing.
  static PhysicsWorld& Current();
  /// The current engine's world, or null when none was made.
  static PhysicsWorld* Existing();

  /// Metres per second squared; (0, −9.81, 0) to start with.
  Vector3 Gravity() const;
  void SetGravity(const Vector3& gravity);
  /// On: the world steps in every fixed step. Off: only Simulate steps it.
  bool AutoSimulation() const { return autoSimulation_; }
  void SetAutoSimulation(bool automatic) { autoSimulation_ = automatic; }
  /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers; true to start with.
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  /// One step of `seconds`, with the messages it produces. Refused (logged) from inside a contact message.
  void Simulate(float seconds);
  /// Pushes every moved transform and changed collider into the simulation now (each step does it first).
  void SyncTransforms();

  /// `direction` need not be unit length. Null `hit` only tests.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                                     QueryTriggerInteraction triggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, int layerMask,
                  QueryTriggerInteraction triggers, RaycastHit* hit, std::vector<RaycastHit>* all = nullptr);
  bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
               const Quaternion& orientation, float maxDistance, int layerMask, QueryTriggerInteraction triggers,
               RaycastHit* hit, std::vector<RaycastHit>* all = nullptr);
  bool CapsuleCast(const Vector3& point1, const Vector3& point2, float radius, const Vector3& direction,
                   float maxDistance, int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit,
                   std::vector<RaycastHit>* all = nullptr);
  std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask,
                                       QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                                    int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius, int layerMask,
                                        QueryTriggerInteraction triggers);

  /// The simulation itself, for the physics components.
  PhysicsScene& Scene();

  // Called by the components as they enter and leave the world.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void Register(Joint& joint);
  void Unregister(Joint& joint);
  /// A body's transform was set together with its pose in the simulation.
  void NoteBodyMoved(Rigidbody& body);
  /// A collider's shape, centre, material or trigger flag changed: the simulation follows at once.
  void ColliderChanged(Collider& collider);
  /// The collider in the world under `key`, or null.
  Collider* ColliderFor(ColliderKey key) const;
  /// Calls `visit` with each collider that entered the world after the one under `after` and is still in it, in the
  /// order they entered, and returns the largest key visited (`after` when none). A collider that leaves and enters
  /// again does so under a new key, so a caller that passes back the key it got sees every collider entering since.
  ColliderKey VisitCollidersAfter(ColliderKey after, const std::function<void(Collider&)>& visit) const;

  void OnDestroy() override;

 private:
  struct Impl;

  void Install();
  void Step();
  void SyncJoints();
  void WriteBack();
  void Dispatch(const std::vector<ContactEvent>& events);
  Rigidbody* NearestBody(const Collider& collider) const;
  static ColliderSettings ColliderSettingsOf(Collider& collider, Rigidbody* body);
  static BodySettings BodySettingsOf(const Rigidbody& body);
  bool ShapeCast(const ShapeDesc& shape, const btTransform& start, const Vector3& direction, float maxDistance,
                 int layerMask, QueryTriggerInteraction triggers, RaycastHit* hit, std::vector<RaycastHit>* all);
  std::vector<Collider*> Overlap(const ShapeDesc& shape, const btTransform& pose, int layerMask,
                                 QueryTriggerInteraction triggers);

  std::unique_ptr<Impl> impl_;
  FrameHookToken hook_;
  bool hooked_ = false;
  bool autoSimulation_ = true;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
