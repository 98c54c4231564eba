#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"

class Controller;
class LadderPlatform;

/// The racer's side of ladders: attaches the racer beside a ladder line, where its controller carries it along the
/// ladder direction, and detaches it at an exit volume or on a tap. Runs no routine, so it is not a stoppable
/// control. The operations are virtual so that the contact and tap dispatch can be observed in isolation.
class LadderControl : public engine::Behaviour {
  ENGINE_TYPE(LadderControl)

  engine::ObjectRef<Controller> control;
  /// The entry factor on the speed multiplier; the exit divides by it.
  float multiplier = 1.0f;
  /// Distance kept between the racer and the ladder line.
  float offSet = 0.9f;

  void Awake() override;

  /// Attaches when the racer may interact, the ladder is not its `lastPlatform`, the racer is not above its
  /// projection on the line and at least `offSet` away from it; then places it exactly `offSet` from the line.
  virtual void StartLadder(LadderPlatform* ladder);
  /// Back in the air with the speed factor undone; no impulse, velocity and move direction kept.
  virtual void ExitLadder();
};
