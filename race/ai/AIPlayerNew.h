#pragma once

#include "engine/core/Behaviour.h"

/// The brain of a computer racer: its presence on a racer object makes the racer a computer racer. It decides when
/// to tap from the hint volumes it passes, scaled by its hardness.
class AIPlayerNew : public engine::Behaviour {
  ENGINE_TYPE(AIPlayerNew)

  /// Hardness 0 to 100.
  float hardnessLevel = 0.0f;

  /// Stores the hardness; a value outside 0..100 logs "limit exceeded: " with the value and is clamped.
  void SetAIHardnessLevel(int value);
  /// The per-frame decision; the racer's controller calls it after its state update while the racer races.
  virtual void MyUpdate() {}
};
