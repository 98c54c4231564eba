#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "race/racer/IStopControl.h"

class Zipline;

/// The racer's side of ziplines. The ride's operations are virtual: each obstacle supplies its own ride, and the
/// racer's jump and contact dispatch reach it only through these.
class ZiplineControl : public engine::Behaviour, public IStopControl {
  ENGINE_TYPE(ZiplineControl)

  void StopControl() override {}
  /// Tries to attach the racer to the zipline.
  virtual void StartZipline(Zipline* /*zipline*/) {}
  /// Leaves the zipline on a tap; the tap dispatch then adds a normal jump.
  virtual void JumpOnZipline() {}
};
