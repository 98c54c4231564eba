#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Controller;
class Zipline;

/// The racer's side of ziplines: hangs the racer 1.3 below the cable, where its controller carries it along the
/// cable, and pops it upward off the cable when the remaining length has been ridden or on a tap. The operations
/// are virtual so that the contact and tap dispatch can be observed in isolation.
class ZiplineControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(ZiplineControl)

  /// Distance between the cable and the hanging racer.
  static constexpr float hangDistance = 1.3f;
  /// Upward impulse of both exits.
  static constexpr float exitImpulse = 3.5f;

  engine::ObjectRef<Controller> control;
  /// The entry factor on the speed multiplier; the exits divide by it.
  float multiplier = 1.0f;

  void Awake() override;

  /// Cancels a pending timed exit.
  void StopControl() override;
  /// Attaches when the racer may interact, the zipline is not its `lastPlatform`, and the racer hangs at least 1.3
  /// below the cable line; starts the timed exit.
  virtual void StartZipline(Zipline* zipline);
  /// Leaves on a tap at once (the timed exit never fires); the tap dispatch then adds a normal jump.
  virtual void JumpOnZipline();
  /// Seconds to ride from `closestPosition` to `finishPosition` at the racer's run speed × `ziplineMultiplier`.
  float CalculateZiplineExit(const engine::Vector3& finishPosition, const engine::Vector3& closestPosition,
                             float ziplineMultiplier) const;
  /// The exits' upward pop; the move direction becomes world right or left, whichever the ride went.
  void UpdateDirection();

 private:
  engine::Routine ZiplineExit(float exitTime);
  void Leave();

  engine::RoutineHandle exitRoutine_;
};
