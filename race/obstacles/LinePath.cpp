/*
 * Projects a target onto a line with an angle and a cosine in the x-y plane.
 */
#include "race/obstacles/LinePath.h"

#include <cmath>

using engine::Vector3;

namespace LinePath {

Vector3 ClosestPoint(const Vector3& start, const Vector3& finish, const Vector3& target) {
  const Vector3 flatStart(start.x, start.y, 0.0f);
  const Vector3 axis = Vector3(finish.x, finish.y, 0.0f) - flatStart;
  const Vector3 reach = Vector3(target.x, target.y, 0.0f) - flatStart;
  const float angle = Vector3::Angle(axis, reach);
  // For a vertical line and a target 3 across and 4 up, 5 × 0.8 gives a point 4 up.
  return start + axis.Normalized() * reach.Magnitude() * std::cos(angle * 0.0174532924f);
}

}  // namespace LinePath
