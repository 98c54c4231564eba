#include "race/pieces/Ramp.h"

#include <cmath>

#include "engine/core/Transform.h"

void Ramp::Awake() {
  float tilt = GetTransform()->LocalEulerAngles().z;
  if (tilt > 180.0f) tilt -= 360.0f;
  // (±1, rise per unit of run, 0): the x sign follows the tilt, a flat ramp points left.
  rampDirection =
      engine::Vector3(tilt > 0.0f ? 1.0f : -1.0f, std::fabs(std::tan(std::fabs(tilt) * 0.0174532924f)), 0.0f);
}
