#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace packages::spline {

/// The spline at one percent: where it is, which way it runs (unit length) and the interpolated point data.
struct SplineSample {
  engine::Vector3 position = engine::Vector3::zero;
  engine::Vector3 forward = engine::Vector3::forward;
  engine::Vector3 up = engine::Vector3::up;
  float size = 1.0f;
  engine::Color color = engine::Color::white;
  double percent = 0.0;
};

}  // namespace packages::spline
