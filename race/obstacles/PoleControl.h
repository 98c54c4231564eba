#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Controller;
class PolePlatform;
class StateManager;

/// The racer's side of poles: snaps the racer onto the pole's vertical line and pulls it down with a constant force
/// (applied to the body directly, once per rendered frame) until its ground probe succeeds; a tap launches it with
/// the pole's exit impulse. The operations are virtual so that the contact and tap dispatch can be observed in
/// isolation.
class PoleControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(PoleControl)

  engine::ObjectRef<Controller> control;
  engine::ObjectRef<StateManager> stateManager;
  engine::Vector3 exitDirection = engine::Vector3::right;
  engine::Vector3 exitForce = engine::Vector3::zero;
  /// The pole's pull, in newtons.
  float downSpeed = 0.0f;
  /// The pole's `disabledXVelocity`.
  bool moveForceState = false;

  void Awake() override;

  /// Stops the slide.
  void StopControl() override;
  /// Takes the racer onto the pole unless it may not interact or the pole is its `lastPlatform`.
  virtual void StartPole(PolePlatform* pole);
  /// Leaves on a tap: velocity zeroed, in the air along the exit direction, the exit impulse applied.
  virtual void JumpOnPole();
  /// Moves the racer sideways onto the pole's x; its height and depth are kept.
  void Snap(PolePlatform* pole);

 private:
  engine::Routine MoveOnPole();

  engine::RoutineHandle slideRoutine_;
};
