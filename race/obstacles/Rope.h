#pragma once

#include "race/pieces/PlatformBase.h"

class Controller;

/// One segment of a rope: a racer entering its volume grabs the rope.
class Rope : public PlatformBase {
  ENGINE_TYPE(Rope)

  /// The segment of this rope nearest to the racer; this segment while the rope has no others.
  virtual Rope* GetClosestRope(Controller& player);
};
