#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "race/racer/PlayerState.h"

class Controller;

/// The jump-path simulator's test racer: sits beside a `Controller`, probes the geometry after every hand-made
/// physics step (the racer's ground and wall probes, without animation or slides) and drives the body with the
/// racer's own fixed-step drive. Used only while the simulator runs; it does nothing in a race.
class CollisionCheck : public engine::Behaviour {
  ENGINE_TYPE(CollisionCheck)

  engine::ObjectRef<Controller> control;
  engine::ObjectRef<engine::CapsuleCollider> coll;
  engine::ObjectRef<engine::Rigidbody> rigid;
  /// Push volumes already acted on in this run.
  std::vector<engine::ObjectRef<engine::Collider>> usedCollisions;
  /// Layers that count as ground and walls.
  engine::LayerMask groundLayerMask;

  void Describe(engine::FieldVisitor& visitor) override;
  /// Finds the controller, capsule and body on the same object when they are not set.
  void Awake() override;

  // Start moves.
  /// A jump from the ground: vertical speed 0 and the run speed back, a racer pressed to a wall stopped, then the
  /// jump impulse.
  void NormalJump();
  /// The same with the air-jump impulse (`jumpPower` × `doubleJumpPower`).
  void DoubleJump();
  /// Vertical speed 0, then `direction` as an impulse.
  void TrampolineJump(const engine::Vector3& direction);
  /// Velocity zero, then `force` as an impulse.
  void SwingJump(const engine::Vector3& force);
  /// `force` straight to the body, racing or not.
  void AddForce(const engine::Vector3& force, engine::ForceMode mode = engine::ForceMode::Force);

  // Set-up.
  /// Velocity (`moveDirection.x` × `moveSpeed`, 0, vz).
  void SetDefultSpeed();
  void ResetVelocity();
  /// Velocity zero, run drive back on, speed factor left as it is (a force area still in effect is removed).
  void ResetRigid();
  /// Run drive suspended under the racer's `gravity` (or `g`), without the racer's ground wait.
  void DisableMoveForce();
  void DisableMoveForce(float g);
  void ChanceDirection();
  void UpdateSpeedMultiplier(float multiplier);
  void SetDirection(const engine::Vector3& direction);
  void SetPlayerState(PlayerState state);
  PlayerState GetPlayerState() const;
  bool PlayerOnWall() const;
  float PlayerSpeedMultiplier() const;
  engine::Rigidbody* GetRigid() const { return rigid.Get(); }
  /// Moves the body and its object to `position` through the physics engine.
  void SetPlayerPosition(const engine::Vector3& position);
  float GetHalfPlayerHeight() const;
  void ResetColliders() { usedCollisions.clear(); }
  /// The horizontal speed is within 5 % of the run speed.
  bool CheckMoveSpeed() const;

  // Each step.
  /// The first ground below the racer plus half its height; zero when there is none within `groundSnapReach`.
  engine::Vector3 GroundPosition() const;
  /// The probe after a step: push volumes, ground, walls, air.
  void UpdatePlayerState();
  /// Push volumes the capsule overlaps, each acted on once per run (the first already used one ends the walk).
  void CheckCollisions();
  /// The racer's fixed-step drive for `step` seconds (gravity, and the eased run speed in the free-running states).
  void UpdatePhysics(float step);

  /// How far below the racer `GroundPosition` looks, in metres.
  static constexpr float groundSnapReach = 100.0f;

 private:
  Controller* Racer() const { return control.Get(); }
  /// A jump from the ground or a wall, or (`inAir`) the air jump.
  void Jump(bool inAir);
  engine::Vector3 Velocity() const;
  void SetVelocity(const engine::Vector3& velocity);

  /// Seconds of drive steps this test racer has run, across runs; the clock of the slide down a wall.
  float simulatedTime_ = 0.0f;
  float slideStartTime_ = 0.0f;
};
