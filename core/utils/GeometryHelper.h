#pragma once

#include "engine/math/Vector2.h"

namespace Corvane::Helpers {
class GeometryHelper {
 public:
  /// The angle in degrees of the direction from `to` towards `from`, plus `offset`: from (1, 0) to the origin is
  /// 0, from (0, 1) is 90.
  static float LookRotation2D(engine::Vector2 from, engine::Vector2 to, float offset);
};
}  // namespace Corvane::Helpers
