#pragma once

#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "race/obstacles/SwingStopData.h"

class Swing;

/// A swing's pendulum arm: rocks about the depth axis between `startEular.z` (the positive extreme) and
/// `finishEular.z` (the negative one) at `speed` × `speedCurve`(angle / `startEular.z`) degrees per second, one
/// step per rendered frame, holding still while the app is paused. Its seat (a `Swing`) is one of its children.
/// The arm starts moving when the component is first enabled.
class SwingRotate : public engine::Behaviour {
  ENGINE_TYPE(SwingRotate)

  /// Most prediction steps one `Simulate` takes before it gives up.
  static constexpr int simulationStepLimit = 100000;

  engine::Vector3 startEular = engine::Vector3(0.0f, 0.0f, 60.0f);
  engine::Vector3 finishEular = engine::Vector3(0.0f, 0.0f, -60.0f);
  /// Degrees per second at a curve value of 1.
  float speed = 90.0f;
  /// Speed factor by normalised angle; must stay above 0 over the swing.
  engine::AnimationCurve speedCurve = engine::AnimationCurve::Constant(-1.0f, 1.0f, 1.0f);
  /// +1 toward `startEular.z`, −1 toward `finishEular.z`; flips at each extreme.
  int startDirection = 1;
  float targetAngle = 0.0f;
  /// The full back-and-forth period, seconds.
  float fullTurnTime = 0.0f;
  float swingSpeed = 0.0f;
  bool isPaused = false;
  /// Design-time: the seat angle of the jump preview, as a fraction of 180°.
  float jumpRange = 0.0f;
  std::vector<engine::Vector3> jumpPath;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("startEular", startEular);
    visitor.Field("finishEular", finishEular);
    visitor.Field("speed", speed);
    visitor.Field("speedCurve", speedCurve);
    visitor.Field("startDirection", startDirection);
    visitor.Field("jumpRange", jumpRange);
    visitor.Field("jumpPath", jumpPath);
  }
  void Start() override;
  void OnApplicationPause(bool paused) override { isPaused = paused; }

  /// The seat, looked up among the children when not yet known.
  Swing* SwingPart();
  /// The arm's angle in (−180, 180] divided by the positive extreme: 1 there.
  float GetSwingPosition() const;
  /// `speedCurve` at the normalised z of `euler` over `startEular.z`, times `speed`.
  float SwingSpeed(const engine::Vector3& euler) const;
  /// Seconds the arm takes from `currentEuler` to pass `targetAngle` moving in `currentDirection`, stepped with
  /// this frame's time; 0 when already past it. −1 (logged) when the frame time is 0 or the target is not reached
  /// within `simulationStepLimit` steps. Overwrites `swingSpeed`.
  float Simulate(engine::Vector3 currentEuler, float targetAngle, int currentDirection);
  /// Adds the period of one full swing to `fullTurnTime`.
  void CalculateFulltime();
  /// The release angle chosen by the seat's exit side and the time until the arm next reaches it.
  SwingStopData CalculateStopTime();

  /// An Euler z in [0, 360) (any value is wrapped first) mapped to (−180, 180].
  static float NormalizeAngle(float degrees);
  static float GetZEuler(const engine::Vector3& euler) { return NormalizeAngle(euler.z); }
  int SwingDirection() const { return startDirection; }
  float GetPozitiveStopPosition() const { return startEular.z > 0.0f ? startEular.z : finishEular.z; }
  float GetNegativeStopPosition() const { return startEular.z < 0.0f ? startEular.z : finishEular.z; }
  /// Design-time: the seat's grab point at `jumpRange` × 180°.
  engine::Vector3 GetJumpPosition();
  void ResetPath() { jumpPath.clear(); }

 private:
  engine::Routine Rotate();
  engine::Vector3 Euler() const;
  void SetZ(float degrees);

  engine::ObjectRef<Swing> swingPart;
};
