#pragma once

namespace packages::spline {

enum class SplineType {
  /// A smooth curve through every point (uniform Catmull-Rom).
  CatmullRom = 0,
  /// Cubic Bezier segments shaped by each point's handles.
  Bezier = 1,
  /// Straight segments between the points.
  Linear = 2,
};

/// Which way `Travel` moves along a spline.
enum class SplineDirection {
  Forward = 1,
  Backward = -1,
};

}  // namespace packages::spline
