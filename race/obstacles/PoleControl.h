#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class PolePlatform;

/// The racer's side of poles. The ride's operations are virtual: each obstacle supplies its own ride, and the racer's
/// jump and contact dispatch reach it only through these.
class PoleControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(PoleControl)

  void StopControl() override {}
  /// Takes the racer onto the pole.
  virtual void StartPole(PolePlatform* /*pole*/) {}
  /// Leaves the pole with its exit jump.
  virtual void JumpOnPole() {}
};
