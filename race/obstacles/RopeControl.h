#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Rope;

/// The racer's side of ropes. The ride's operations are virtual: each obstacle supplies its own ride, and the racer's
/// jump and contact dispatch reach it only through these.
class RopeControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(RopeControl)

  void StopControl() override {}
  /// Takes the racer onto the rope at the given segment.
  virtual void StartRope(Rope* /*rope*/) {}
  /// Lets go of the rope with the rope's own exit jump.
  virtual void ExitRope() {}
};
