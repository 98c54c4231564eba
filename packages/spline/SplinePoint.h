#pragma once

#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace packages::spline {

/// A control point of a spline. `tangent` and `tangent2` are the incoming and outgoing handle positions, read only by
/// Bezier splines; `normal`, `size` and `color` are interpolated into the samples.
struct SplinePoint {
  engine::Vector3 position = engine::Vector3::zero;
  engine::Vector3 tangent = engine::Vector3::zero;
  engine::Vector3 tangent2 = engine::Vector3::zero;
  engine::Vector3 normal = engine::Vector3::up;
  float size = 1.0f;
  engine::Color color = engine::Color::white;

  ENGINE_RECORD(SplinePoint, position, tangent, tangent2, normal, size, color)

  SplinePoint() = default;
  explicit SplinePoint(const engine::Vector3& at) : position(at), tangent(at), tangent2(at) {}

  friend bool operator==(const SplinePoint&, const SplinePoint&) = default;
};

}  // namespace packages::spline
