#pragma once

#include <vector>

#include "packages/spline/SplinePoint.h"
#include "packages/spline/SplineSample.h"
#include "packages/spline/SplineType.h"

namespace packages::spline {

/// The geometry of a spline in its own space. A percent in [0, 1] is spread evenly over the segments (not over the
/// length): with n points an open spline has n - 1 segments and a closed one n. Lengths and travel walk a polyline of
/// `sampleRate` samples per segment.
class SplineCurve {
 public:
  SplineCurve() = default;
  SplineCurve(std::vector<SplinePoint> points, SplineType type, bool closed = false);

  const std::vector<SplinePoint>& Points() const { return points_; }
  SplineType Type() const { return type_; }
  bool IsClosed() const { return closed_; }

  int SegmentCount() const;
  /// The sample at `percent`, clamped to [0, 1]. No points gives the origin; one point gives that point.
  SplineSample Evaluate(double percent) const;
  engine::Vector3 EvaluatePosition(double percent) const;

 private:
  /// The segment index and the position inside it for a clamped percent.
  void Locate(double percent, int& segment, float& t) const;
  const SplinePoint& PointAt(int index) const;
  engine::Vector3 Position(int segment, float t) const;
  engine::Vector3 Derivative(int segment, float t) const;

  std::vector<SplinePoint> points_;
  SplineType type_ = SplineType::CatmullRom;
  bool closed_ = false;
};

}  // namespace packages::spline
