#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

class AirBootsControl;
class Controller;
class LadderControl;
class PoleControl;
class RopeControl;
class SwingControl;
class ZiplineControl;

/// Decides what a tap means for one racer: a jump on open ground or in the air (once, when the racer may jump in the
/// air), a wall jump that turns the racer about, or the exit move of the obstacle it is on. The player's taps and the
/// computer racers' decisions come through the same `Jump()`, so both follow the same rules.
class JumpManager : public engine::Behaviour {
  ENGINE_TYPE(JumpManager)

  // Looked up on the racer object when the component is created.
  engine::ObjectRef<Controller> control;
  engine::ObjectRef<SwingControl> swingControl;
  engine::ObjectRef<RopeControl> ropeControl;
  engine::ObjectRef<PoleControl> poleControl;
  engine::ObjectRef<LadderControl> ladderControl;
  engine::ObjectRef<ZiplineControl> ziplineControl;
  engine::ObjectRef<AirBootsControl> airBootsControl;

  void Awake() override;

  /// Handles one tap; true when it did something, false when it was refused.
  bool Jump();
  /// The plain upward jump with `jumpPower` as an impulse.
  void NomalJump(float jumpPower);
  /// The jump off a swing seat: velocity zeroed, `force` as an impulse.
  void SwingJump(const engine::Vector3& force);
  /// The same move as `SwingJump`.
  void RopeJump(const engine::Vector3& force);
};
