/*
 * Maps a percent to a segment and a local `t`, then evaluates that segment's polynomial for the
 * position and its derivative for the direction. `Evaluate` and `EvaluatePosition` share `Locate`
 * and `Position`, so they agree on where a percent lies. Both must answer the cases of no points
 * and one point first, because the private helpers assume at least one segment.
 */
#include "packages/spline/SplineCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace packages::spline {

using engine::Color;
using engine::Vector3;

SplineCurve::SplineCurve(std::vector<SplinePoint> points, SplineType type, bool closed)
    : points_(std::move(points)), type_(type), closed_(closed) {}

int SplineCurve::SegmentCount() const {
  int count = static_cast<int>(points_.size());
  if (count < 2) return 0;
  // The extra closed segment joins the last point to the first, so two closed points give two
  // segments, there and back.
  return closed_ ? count : count - 1;
}

const SplinePoint& SplineCurve::PointAt(int index) const {
  int count = static_cast<int>(points_.size());
  // The remainder of a negative index is negative in C++, so the count is added before a second
  // remainder: with 4 points, -1 becomes 3 and 5 becomes 1.
  if (closed_) return points_[static_cast<std::size_t>(((index % count) + count) % count)];
  return points_[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
}

void SplineCurve::Locate(double percent, int& segment, float& t) const {
  int segments = SegmentCount();
  double scaled = std::clamp(percent, 0.0, 1.0) * segments;
  // With 3 segments, 0.5 scales to 1.5, which is segment 1 at `t` 0.5. A percent of 1 scales to 3
  // and is held to segment 2, where `t` becomes 1.
  segment = std::min(static_cast<int>(std::floor(scaled)), segments - 1);
  t = static_cast<float>(scaled - segment);
}

Vector3 SplineCurve::Position(int segment, float t) const {
  const SplinePoint& a = PointAt(segment);
  const SplinePoint& b = PointAt(segment + 1);
  switch (type_) {
    case SplineType::Linear:
      return Vector3::LerpUnclamped(a.position, b.position, t);
    case SplineType::Bezier: {
      float u = 1.0f - t;
      // The inner control points are the outgoing handle of `a` and the incoming handle of `b`,
      // used as positions rather than offsets.
      return a.position * (u * u * u) + a.tangent2 * (3.0f * u * u * t) + b.tangent * (3.0f * u * t * t) +
             b.position * (t * t * t);
    }
    case SplineType::CatmullRom:
    default: {
      // Open ends repeat their end point, so the curve starts and stops on the first and last points.
      const Vector3& p0 = PointAt(segment - 1).position;
      const Vector3& p1 = a.position;
      const Vector3& p2 = b.position;
      const Vector3& p3 = PointAt(segment + 2).position;
      float t2 = t * t;
      float t3 = t2 * t;
      // At `t` 0 this reduces to `p1` and at `t` 1 to `p2`; the outer two points only shape the
      // bend.
      return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                     (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
    }
  }
}

// Each case differentiates the matching case of `Position` by `t`, so the two must be changed
// together. The length of the result depends on the parameterization; `Evaluate` uses only its
// direction.
Vector3 SplineCurve::Derivative(int segment, float t) const {
  const SplinePoint& a = PointAt(segment);
  const SplinePoint& b = PointAt(segment + 1);
  switch (type_) {
    case SplineType::Linear:
      return b.position - a.position;
    case SplineType::Bezier: {
      float u = 1.0f - t;
      return (a.tangent2 - a.position) * (3.0f * u * u) + (b.tangent - a.tangent2) * (6.0f * u * t) +
             (b.position - b.tangent) * (3.0f * t * t);
    }
    case SplineType::CatmullRom:
    default: {
      const Vector3& p0 = PointAt(segment - 1).position;
      const Vector3& p1 = a.position;
      const Vector3& p2 = b.position;
      const Vector3& p3 = PointAt(segment + 2).position;
      return 0.5f * ((p2 - p0) + 2.0f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t +
                     3.0f * (3.0f * p1 - p0 - 3.0f * p2 + p3) * (t * t));
    }
  }
}

SplineSample SplineCurve::Evaluate(double percent) const {
  SplineSample sample;
  sample.percent = std::clamp(percent, 0.0, 1.0);
  if (points_.empty()) return sample;
  if (SegmentCount() == 0) {
    const SplinePoint& only = points_.front();
    sample.position = only.position;
    // The normal is passed on as stored, without normalizing, and `forward` keeps its default
    // because a lone point has no direction.
    sample.up = only.normal;
    sample.size = only.size;
    sample.color = only.color;
    return sample;
  }
  int segment = 0;
  float t = 0.0f;
  Locate(percent, segment, t);
  const SplinePoint& a = PointAt(segment);
  const SplinePoint& b = PointAt(segment + 1);
  sample.position = Position(segment, t);
  Vector3 direction = Derivative(segment, t);
  // The derivative vanishes at a Bezier end whose handle sits on its own point, as in points built
  // from a position alone. The straight line between the two points then gives the direction.
  if (direction.SqrMagnitude() < 1e-12f) direction = b.position - a.position;
  if (direction.SqrMagnitude() >= 1e-12f) sample.forward = direction.Normalized();
  Vector3 up = Vector3::LerpUnclamped(a.normal, b.normal, t);
  // Opposite normals cancel out halfway between the points; `up` then keeps its default.
  if (up.SqrMagnitude() >= 1e-12f) sample.up = up.Normalized();
  sample.size = a.size + (b.size - a.size) * t;
  sample.color = Color::LerpUnclamped(a.color, b.color, t);
  return sample;
}

Vector3 SplineCurve::EvaluatePosition(double percent) const {
  if (points_.empty()) return Vector3::zero;
  if (SegmentCount() == 0) return points_.front().position;
  int segment = 0;
  float t = 0.0f;
  Locate(percent, segment, t);
  return Position(segment, t);
}

}  // namespace packages::spline
