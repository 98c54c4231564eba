#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Controller;
class Rope;

/// The racer's side of ropes: grabs the nearest segment with a push, then climbs upward (its position set every
/// rendered frame) while held beside whichever segment is nearest, so it sways with the rope; it lets go with the
/// rope's exit impulse at a rope exit volume or on a tap. The operations are virtual so that the contact and tap
/// dispatch can be observed in isolation.
class RopeControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(RopeControl)

  engine::ObjectRef<Controller> control;
  /// The rope's climbing factor.
  float speedMultiplier = 1.0f;
  engine::Vector3 exitDirection = engine::Vector3::right;
  engine::Vector3 exitForce = engine::Vector3::zero;
  /// The rope's `disabledXVelocity`.
  bool moveForceState = false;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("ropeOffset", ropeOffset);
  }
  void Awake() override;

  /// Stops the climb.
  void StopControl() override;
  /// Takes the racer onto the rope at `rope` unless it may not interact or the rope (as a whole) is its
  /// `lastPlatform`; no air jump is left afterwards.
  virtual void StartRope(Rope* rope);
  /// Lets go with the rope's exit impulse, in the air along the rope's exit direction.
  virtual void ExitRope();
  /// The racer's x = segment x + 0.3, its depth 0.
  void Snap(Rope* rope);
  void UpdateActiveRope(Rope* newRope);
  Rope* GetActiveRope() const { return activeRope.Get(); }
  engine::Vector3 GetRopeOffset() const { return ropeOffset; }

 private:
  engine::Routine UpdateRopePosition();

  engine::ObjectRef<Rope> activeRope;
  /// The racer's offset from the held segment; mirrored against the run direction.
  engine::Vector3 ropeOffset = engine::Vector3(0.4f, 0.0f, 0.0f);
  engine::RoutineHandle climb_;
};
