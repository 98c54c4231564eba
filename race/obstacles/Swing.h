#pragma once

#include "race/pieces/PlatformBase.h"

/// A swing seat: a racer inside its volume rides the swing.
class Swing : public PlatformBase {
  ENGINE_TYPE(Swing)

  /// Sets the swing's arm moving; called on every touch, just before the racer is taken.
  virtual void StartSwing() {}
};
