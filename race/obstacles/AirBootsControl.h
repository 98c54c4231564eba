#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class AirBootsPlatform;
class Controller;

/// The racer's side of air-boots pads. On entry a rise lifts the racer with a growing upward acceleration against
/// a fixed hover gravity while pulling it toward the pad's centre; from the hover height on it bobs there until a
/// tap launches it with the pad's exit impulse. Meanwhile the model turns half a circle toward the exit side.
/// Every force is an acceleration applied once per rendered frame, at the frame's end, through the racer (so only
/// while it races). The operations are virtual so that the contact and tap dispatch can be observed in isolation.
class AirBootsControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(AirBootsControl)

  engine::ObjectRef<Controller> control;
  engine::ObjectRef<AirBootsPlatform> airBoots;
  /// Downward acceleration of the hover, m/s².
  float gravity = 35.0f;
  float airForcePower = 0.0f;
  float forceAcceleration = 0.0f;
  float maxAirForce = 0.0f;
  /// Hover height, world y.
  float exitPosition = 0.0f;
  /// The gravity last applied.
  float currentGravity = 0.0f;

  void Awake() override;

  /// Stops the force and turn routines.
  void StopControl() override;
  /// Takes the racer onto the pad unless it may not interact or the pad is its `lastPlatform`; its velocity is
  /// kept.
  virtual void StartAirBoots(AirBootsPlatform* pad);
  /// Leaves the pad: velocity zeroed, in the air toward the exit side, the exit impulse applied.
  virtual void JumpOnAirBoots();
  /// The rise's horizontal pull: within 0.5 of the pad's centre line the horizontal speed is zeroed; otherwise it
  /// is pointed toward the centre with its size kept.
  void SetXVelocity();

  engine::Vector3 GetExitForce() const { return exitForce; }
  void SetExitForce(const engine::Vector3& force) { exitForce = force; }
  engine::Vector3 GetExitDirection() const { return exitDirection; }
  void SetExitDirection(const engine::Vector3& direction) { exitDirection = direction; }
  bool GetMoveForceState() const { return moveForceState; }
  void SetMoveForceState(bool state) { moveForceState = state; }

  /// (v.x, 0, 0).
  static engine::Vector3 ClampY(const engine::Vector3& v) { return {v.x, 0.0f, 0.0f}; }
  /// 0.4 + (exitPosition − racer y) / pad height scale × 0.6.
  float GetDistancePower() const;
  static float Remap(float value, float from1, float to1, float from2, float to2) {
    return engine::Mathf::Remap(value, from1, to1, from2, to2);
  }

 private:
  engine::Routine ApplyAirForce();
  engine::Routine UpdateRotatiton();
  float RacerY() const;
  float VerticalSpeed() const;

  /// The pad's exit impulse.
  engine::Vector3 exitForce = engine::Vector3::zero;
  /// World right or left: the move direction after the exit.
  engine::Vector3 exitDirection = engine::Vector3::right;
  /// The pad's `disabledXVelocity`.
  bool moveForceState = false;
  engine::RoutineHandle forceRoutine_;
  engine::RoutineHandle rotationRoutine_;
};
