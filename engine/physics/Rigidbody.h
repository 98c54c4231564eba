#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/bullet/SceneKeys.h"

namespace engine {

class PhysicsScene;
class PhysicsWorld;

/// Puts its object under the physics simulation: the colliders on it and below it move as one body, and the body's
/// pose is written back to the transform after every physics step.
///
/// Forces of every mode are accumulated and applied at the next physics step, so a velocity read in between still
/// returns the old value; writing the velocity takes effect at once. Kinematic bodies ignore forces and gravity and
/// move only where they are put. Bodies never sleep. Drag is per second: each step scales the velocity by
/// max(0, 1 − drag·dt).
///
/// The body is in the world while the component is enabled and its object active; settings made before that are
/// kept and applied when it enters.
class Rigidbody final : public Behaviour {
  ENGINE_TYPE(Rigidbody)

  ~Rigidbody() override;

  Vector3 Velocity() const;
  void SetVelocity(const Vector3& velocity);
  /// Radians per second about each world axis.
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(const Vector3& velocity);

  /// Kilograms; values below 1e-7 count as 1e-7.
  float Mass() const { return mass_; }
  void SetMass(float mass);
  float Drag() const { return drag_; }
  /// Negative drag would add speed every step; it counts as 0.
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  /// Negative values count as 0.
  void SetAngularDrag(float angularDrag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  /// Switching at run time keeps the body's pose and its colliders' pairs filter as before; becoming kinematic
  /// stops it.
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool isKinematic);
  RigidbodyConstraints Constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  CollisionDetectionMode GetCollisionDetectionMode() const { return collisionDetectionMode_; }
  /// Anything but Discrete sweeps the body's motion against static geometry.
  void SetCollisionDetectionMode(CollisionDetectionMode mode);
  RigidbodyInterpolation Interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation interpolation) { interpolation_ = interpolation; }

  /// The body's pose in the world.
  Vector3 Position() const;
  Quaternion Rotation() const;
  /// Teleports the body and its transform at once; velocities are kept.
  void SetPosition(const Vector3& position);
  void SetRotation(const Quaternion& rotation);
  /// Kinematic: moves there during the next physics step, pushing dynamic bodies on the way. Dynamic: teleports
  /// there at the start of the next step.
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);

  /// Ignored by kinematic bodies and while the body is not in the world.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  /// mass, drag, angularDrag, useGravity, isKinematic, constraints, collisionDetectionMode, interpolation.
  void Describe(FieldVisitor& visitor) override;

  void OnEnable() final;
  void OnDisable() final;

 private:
  friend class PhysicsWorld;

  PhysicsScene* SceneOrNull() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
  Vector3 velocity_;         // kept while out of the world
  Vector3 angularVelocity_;  // kept while out of the world

  ObjectRef<PhysicsWorld> world_;
  BodyKey key_ = 0;
};

}  // namespace engine
