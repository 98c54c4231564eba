#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Controller;
class Swing;

/// The racer's side of swings. The racer is placed directly every rendered frame: in the classic spin it circles
/// the seat at 5° per frame until it taps; in the timed spin (`useNewAnimation`) its circling is timed to end when
/// the arm reaches its release angle, after which it hangs from the seat, posed by the arm's position. The
/// operations are virtual so that the contact and tap dispatch can be observed in isolation.
class SwingControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(SwingControl)

  /// Degrees per second above which the timed spin waits one more full swing.
  static constexpr float maxSpinSpeed = 85.0f;

  engine::ObjectRef<Controller> control;
  /// Offset from the seat while hanging.
  engine::Vector3 swingLoopOffset = engine::Vector3(-0.16f, -1.73f, 0.0f);
  /// Offset from the seat, before rotation, during the timed spin.
  engine::Vector3 swingSpinOffset = engine::Vector3(-0.3f, -0.5f, 0.0f);
  /// The impulse of the jump off the seat (the seat's).
  engine::Vector3 exitForce = engine::Vector3::zero;
  /// Gravity between the jump off the seat and the next landing (the seat's).
  float exitGravity = 0.0f;
  /// True: timed spin; false: classic spin.
  bool useNewAnimation = false;
  /// Set by `StopControl`; ends every riding routine.
  bool swingFinished = false;
  /// Extra offset while hanging, scaled by the hang fraction.
  engine::Vector3 moveOffset = engine::Vector3(0.2f, -0.3f, 0.0f);
  engine::Vector3 LeftswingLoopOffset = engine::Vector3(-0.16f, -1.73f, 0.0f);
  engine::Vector3 LeftmoveOffset = engine::Vector3(-0.16f, -1.73f, 0.0f);
  /// Progress of the timed spin by normalised time.
  engine::AnimationCurve spinCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("swingLoopOffset", swingLoopOffset);
    visitor.Field("swingSpinOffset", swingSpinOffset);
    visitor.Field("swingSpeedDefult", swingSpeedDefult);
    visitor.Field("exitForce", exitForce);
    visitor.Field("useNewAnimation", useNewAnimation);
    visitor.Field("moveOffset", moveOffset);
    visitor.Field("LeftswingLoopOffset", LeftswingLoopOffset);
    visitor.Field("LeftmoveOffset", LeftmoveOffset);
    visitor.Field("spinCurve", spinCurve);
  }
  void Awake() override;

  /// Ends the ride where it is: riding routines stopped, the racer's rotation reset.
  void StopControl() override;
  /// Takes the racer onto the seat unless it may not interact or the seat is its `lastPlatform`; the air jump is
  /// available again afterwards.
  virtual void StartSwing(Swing* swing);
  /// Lets go of the seat, under the seat's exit gravity; the tap dispatch then jumps with `exitForce`.
  virtual void ExitSwing();
  engine::Vector3 GetExitForce() const { return exitForce; }
  /// Places the racer for the timed spin: `swingSpinOffset` turned by `direction` × `angle` about the depth axis.
  void UpdatePosition(float angle, Swing* swing, int direction);
  engine::Vector3 GetSwingPosition(Swing* swing) const;
  static float Remap(float value, float from1, float to1, float from2, float to2) {
    return engine::Mathf::Remap(value, from1, to1, from2, to2);
  }
  /// The mirrored timed spin; nothing starts it.
  void StartMirroredSpin(Swing* swing);

 private:
  engine::Routine Spin(engine::ObjectRef<Swing> swing);
  /// The timed spin and the hang after it; `mirrored` for the left-hand variant.
  engine::Routine TimedSpin(engine::ObjectRef<Swing> swing, bool mirrored);
  void Place(const engine::Vector3& position, const engine::Vector3& seatPosition);
  void StopRiding();

  /// Offset from the seat, before rotation, during the classic spin.
  engine::Vector3 swingSpeedDefult = engine::Vector3(-0.3f, -0.5f, 0.0f);
  engine::RoutineHandle riding_;
};
