#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

class LadderPlatform;

/// The racer's side of ladders: attaches to a ladder and detaches at its exit or on a tap. The ride's operations are
/// virtual: each obstacle supplies its own ride, and the racer's jump and contact dispatch reach it only through these.
class LadderControl : public engine::Behaviour {
  ENGINE_TYPE(LadderControl)

  /// Tries to attach the racer to the ladder.
  virtual void StartLadder(LadderPlatform* /*ladder*/) {}
  /// Detaches the racer.
  virtual void ExitLadder() {}
};
