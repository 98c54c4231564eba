/*
 * Gives game code one set of accessors for a rigid body whether or not it is in the simulation.
 * Settings such as mass and drag are stored in members and, while the body is in a world, also
 * passed to the scene under key_. Velocity and pose live in the scene during that time; outside
 * it, the velocity members and the transform stand in. OnEnable and OnDisable register and
 * unregister the body with the PhysicsWorld, a friend class.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/BodyFactors.h"
#include "engine/physics/bullet/BulletMath.h"
#include "engine/physics/bullet/PhysicsScene.h"

#include <algorithm>

namespace engine {

Rigidbody::~Rigidbody() = default;

// Null unless the world still exists and the key is nonzero, so a key of 0 means the body is not
// in the simulation.
PhysicsScene* Rigidbody::SceneOrNull() const {
  PhysicsWorld* world = world_.Get();
  return world && key_ ? &world->Scene() : nullptr;
}

Vector3 Rigidbody::Velocity() const {
  PhysicsScene* scene = SceneOrNull();
  return scene ? FromBullet(scene->LinearVelocity(key_)) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
  PhysicsScene* scene = SceneOrNull();
  if (scene) {
    scene->SetLinearVelocity(key_, ToBullet(velocity));
  } else {
    // While the body is in the world this member is left untouched, so it must not be read as the
    // current velocity then.
    velocity_ = velocity;
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  PhysicsScene* scene = SceneOrNull();
  return scene ? FromBullet(scene->AngularVelocity(key_)) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& velocity) {
  PhysicsScene* scene = SceneOrNull();
  if (scene) {
    scene->SetAngularVelocity(key_, ToBullet(velocity));
  } else {
    angularVelocity_ = velocity;
  }
}

void Rigidbody::SetMass(float mass) {
  // Stored as given, unlike drag: after SetMass(0), Mass() returns 0.
  mass_ = mass;
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->SetMass(key_, mass);
}

void Rigidbody::SetDrag(float drag) {
  // Clamped before storing, so SetDrag(-2) makes both Drag() and the scene see 0.
  drag_ = std::max(drag, 0.0f);
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->SetDrag(key_, drag_);
}

void Rigidbody::SetAngularDrag(float angularDrag) {
  angularDrag_ = std::max(angularDrag, 0.0f);
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->SetAngularDrag(key_, angularDrag_);
}

void Rigidbody::SetUseGravity(bool useGravity) {
  useGravity_ = useGravity;
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->SetUseGravity(key_, useGravity);
}

void Rigidbody::SetIsKinematic(bool isKinematic) {
  isKinematic_ = isKinematic;
  PhysicsScene* scene = SceneOrNull();
  if (scene) {
    scene->SetKinematic(key_, isKinematic);
  } else if (isKinematic) {
    // With no scene to stop the body, the stored velocities are cleared instead; switching back to
    // dynamic does not restore them.
    velocity_ = angularVelocity_ = Vector3::zero;
  }
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  PhysicsScene* scene = SceneOrNull();
  // FreezePositionY | FreezeRotation is 4 | 112 = 116, giving linear factors (1, 0, 1) and angular
  // factors (0, 0, 0).
  if (scene) scene->SetFactors(key_, LinearFactor(constraints), AngularFactor(constraints));
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  PhysicsScene* scene = SceneOrNull();
  // The scene gets a single flag for the three continuous modes; the getter still returns the
  // exact one.
  if (scene) scene->SetContinuous(key_, mode != CollisionDetectionMode::Discrete);
}

Vector3 Rigidbody::Position() const {
  PhysicsScene* scene = SceneOrNull();
  return scene ? FromBullet(scene->BodyPose(key_).getOrigin()) : GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
  PhysicsScene* scene = SceneOrNull();
  return scene ? FromBullet(scene->BodyPose(key_).getRotation()) : GetTransform()->Rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
  // The transform is set before the scene check, so the call also works outside the world.
  GetTransform()->SetPosition(position);
  PhysicsScene* scene = SceneOrNull();
  if (!scene) return;
  // Starting from the current pose keeps the rotation while the origin is replaced.
  btTransform pose = scene->BodyPose(key_);
  pose.setOrigin(ToBullet(position));
  scene->TeleportBody(key_, pose);
  // Transform and simulation now hold the same position, and the world is told so.
  world_->NoteBodyMoved(*this);
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
  GetTransform()->SetRotation(rotation);
  PhysicsScene* scene = SceneOrNull();
  if (!scene) return;
  btTransform pose = scene->BodyPose(key_);
  pose.setRotation(ToBullet(rotation));
  scene->TeleportBody(key_, pose);
  world_->NoteBodyMoved(*this);
}

void Rigidbody::MovePosition(const Vector3& position) {
  PhysicsScene* scene = SceneOrNull();
  if (!scene) {
    GetTransform()->SetPosition(position);
    return;
  }
  // Building on the pending pose lets MovePosition and MoveRotation combine before one step;
  // starting from BodyPose, the second call would undo the first.
  btTransform pose = scene->PendingPose(key_);
  pose.setOrigin(ToBullet(position));
  scene->MoveBody(key_, pose);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
  PhysicsScene* scene = SceneOrNull();
  if (!scene) {
    GetTransform()->SetRotation(rotation);
    return;
  }
  btTransform pose = scene->PendingPose(key_);
  pose.setRotation(ToBullet(rotation));
  scene->MoveBody(key_, pose);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->AddForce(key_, ToBullet(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  PhysicsScene* scene = SceneOrNull();
  if (scene) scene->AddTorque(key_, ToBullet(torque), mode);
}

void Rigidbody::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  // Fields go straight to the members, so neither the clamping nor the forwarding done by the
  // setters happens here.
  visitor.Field("mass", mass_);
  visitor.Field("drag", drag_);
  visitor.Field("angularDrag", angularDrag_);
  visitor.Field("useGravity", useGravity_);
  visitor.Field("isKinematic", isKinematic_);
  visitor.Field("constraints", constraints_);
  visitor.Field("collisionDetectionMode", collisionDetectionMode_);
  visitor.Field("interpolation", interpolation_);
}

void Rigidbody::OnEnable() { PhysicsWorld::Current().Register(*this); }

void Rigidbody::OnDisable() {
  // Uses the remembered world because Current() would make a new one if it were already gone.
  if (PhysicsWorld* world = world_.Get()) world->Unregister(*this);
}

}  // namespace engine
