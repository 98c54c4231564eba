#pragma once

#include "engine/json/JsonRecord.h"

namespace engine {

/// The angle range of a hinge, in degrees, relative to its pose when the joint was made.
struct JointLimits {
  float min = 0.0f;
  float max = 0.0f;
  /// Kept for data that sets it; limits do not bounce.
  float bounciness = 0.0f;

  ENGINE_RECORD(JointLimits, min, max, bounciness)
};

}  // namespace engine
