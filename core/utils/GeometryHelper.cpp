/*
 * Takes atan2 of `from` minus `to` and scales radians to degrees, giving -180 to 180 before
 * `offset`.
 */
#include "core/utils/GeometryHelper.h"

#include <cmath>

namespace Corvane::Helpers {
float GeometryHelper::LookRotation2D(engine::Vector2 from, engine::Vector2 to, float offset) {
  const float angle =
      static_cast<float>(std::atan2(static_cast<double>(from.y - to.y), static_cast<double>(from.x - to.x)));
  return angle * 57.29578f + offset;
}
}  // namespace Corvane::Helpers
