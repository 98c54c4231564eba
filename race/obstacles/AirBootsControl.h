#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class AirBootsPlatform;

/// The racer's side of air-boots pads. The ride's operations are virtual: each obstacle supplies its own ride, and the
/// racer's jump and contact dispatch reach it only through these.
class AirBootsControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(AirBootsControl)

  void StopControl() override {}
  /// Takes the racer onto the pad.
  virtual void StartAirBoots(AirBootsPlatform* /*airBoots*/) {}
  /// Leaves the pad with its exit jump.
  virtual void JumpOnAirBoots() {}
};
