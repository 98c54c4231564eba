#pragma once

#include "engine/core/ObjectRef.h"

class Controller;

/// One racer's standing in the live ranking, as last measured.
struct RankData {
  engine::ObjectRef<Controller> playerMotor;
  /// Path length to the finish, in world units; 0 until first measured.
  float distance = 0.0f;
  /// Laps completed at the last measurement.
  int lapCount = 0;
};
