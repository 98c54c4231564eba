/*
 * Turns the stored points into a cached curve, and that curve into a cached table of running world
 * lengths. Setters only store values; nothing is rebuilt until a query runs. Evaluation goes
 * through `Curve` and then the object's matrix, while `CalculateLength` and `Travel` read the
 * table from `Lengths`, which calls `Curve` first so that changed geometry is noticed. The caches
 * are mutable and filled from const methods without a lock, so queries on one spline must not run
 * concurrently.
 */
#include "packages/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Transform.h"

namespace packages::spline {

using engine::Matrix4x4;
using engine::Vector3;

void Spline::Describe(engine::FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("points", points_);
  visitor.Field("type", type_);
  visitor.Field("closed", closed_);
  visitor.Field("space", space_);
  visitor.Field("sampleRate", sampleRate_);
}

void Spline::SetPoints(std::vector<SplinePoint> points) { points_ = std::move(points); }

void Spline::SetPoint(int index, const SplinePoint& point) {
  if (index < 0 || index >= PointCount()) return;
  points_[static_cast<std::size_t>(index)] = point;
}

void Spline::SetType(SplineType type) { type_ = type; }

void Spline::SetClosed(bool closed) { closed_ = closed; }

void Spline::SetSpace(SplineSpace space) { space_ = space; }

void Spline::SetSampleRate(int samplesPerSegment) { sampleRate_ = std::max(1, samplesPerSegment); }

const SplineCurve& Spline::Curve() const {
  // Compares the whole point list on each call, so a query costs time in proportion to the point
  // count even when nothing changed.
  if (curve_.Type() != type_ || curve_.IsClosed() != closed_ || curve_.Points() != points_) {
    curve_ = SplineCurve(points_, type_, closed_);
    // `Lengths` doesn't compare points itself, so this flag is how it learns that its table was
    // measured on an older curve.
    lengthsValid_ = false;
  }
  return curve_;
}

Matrix4x4 Spline::ToWorld() const {
  if (space_ == SplineSpace::World || GetTransform() == nullptr) return Matrix4x4::identity;
  return GetTransform()->LocalToWorldMatrix();
}

SplineSample Spline::Evaluate(double percent) const {
  SplineSample sample = Curve().Evaluate(percent);
  if (space_ == SplineSpace::World) return sample;
  Matrix4x4 toWorld = ToWorld();
  sample.position = toWorld.MultiplyPoint3x4(sample.position);
  Vector3 forward = toWorld.MultiplyVector(sample.forward);
  // A matrix that flattens the direction, such as one with zero scale, leaves nothing to
  // normalize; the curve's own direction then stays in the sample.
  if (forward.SqrMagnitude() > 1e-12f) sample.forward = forward.Normalized();
  Vector3 up = toWorld.MultiplyVector(sample.up);
  if (up.SqrMagnitude() > 1e-12f) sample.up = up.Normalized();
  return sample;
}

Vector3 Spline::EvaluatePosition(double percent) const {
  Vector3 local = Curve().EvaluatePosition(percent);
  return space_ == SplineSpace::World ? local : ToWorld().MultiplyPoint3x4(local);
}

const std::vector<double>& Spline::Lengths() const {
  const SplineCurve& curve = Curve();
  Matrix4x4 toWorld = ToWorld();
  // Clamped again because a described field can be filled without passing through `SetSampleRate`.
  int sampleRate = std::max(1, sampleRate_);
  if (lengthsValid_ && toWorld == lengthsMatrix_ && lengthsSpace_ == space_ && lengthsSampleRate_ == sampleRate) {
    return lengths_;
  }
  lengths_.clear();
  // At least one sample keeps two entries in the table, so dividing by its size minus one works
  // even without segments. Four open points at rate 20 give 3 segments, 60 samples and 61 entries.
  int samples = std::max(1, curve.SegmentCount() * sampleRate);
  lengths_.reserve(static_cast<std::size_t>(samples) + 1);
  Vector3 previous = toWorld.MultiplyPoint3x4(curve.EvaluatePosition(0.0));
  double total = 0.0;
  lengths_.push_back(0.0);
  for (int i = 1; i <= samples; ++i) {
    Vector3 point = toWorld.MultiplyPoint3x4(curve.EvaluatePosition(static_cast<double>(i) / samples));
    total += Vector3::Distance(previous, point);
    lengths_.push_back(total);
    previous = point;
  }
  lengthsMatrix_ = toWorld;
  lengthsSpace_ = space_;
  lengthsSampleRate_ = sampleRate;
  lengthsValid_ = true;
  return lengths_;
}

// Interpolates between neighbouring entries: with 61 of them, 0.51 scales to 30.6, which is entry
// 30 plus 0.6 of the step to entry 31.
double Spline::LengthAt(double percent) const {
  const std::vector<double>& lengths = Lengths();
  double scaled = std::clamp(percent, 0.0, 1.0) * static_cast<double>(lengths.size() - 1);
  std::size_t index = std::min(static_cast<std::size_t>(scaled), lengths.size() - 1);
  if (index + 1 >= lengths.size()) return lengths.back();
  double fraction = scaled - static_cast<double>(index);
  return lengths[index] + (lengths[index + 1] - lengths[index]) * fraction;
}

float Spline::CalculateLength(double from, double to) const {
  return static_cast<float>(LengthAt(to) - LengthAt(from));
}

// Looks the target length up in the table and turns its place back into a percent. With lengths 0,
// 2, 6, a start of 0.5 and a distance of 1, the target is 3; it lies 0.25 into the second step, so
// the result is 1.25 / 2 = 0.625.
double Spline::Travel(double start, float distance, SplineDirection direction) const {
  start = std::clamp(start, 0.0, 1.0);
  if (distance == 0.0f) return start;
  const std::vector<double>& lengths = Lengths();
  double total = lengths.back();
  double target = LengthAt(start) + static_cast<double>(direction == SplineDirection::Forward ? distance : -distance);
  // Closed splines stop at the ends too instead of wrapping. For finite values, these returns also
  // leave the target strictly inside the table, so the entries at `index` and `index + 1` both
  // exist.
  if (target >= total) return 1.0;
  if (target <= 0.0) return 0.0;
  auto above = std::upper_bound(lengths.begin(), lengths.end(), target);
  std::size_t index = static_cast<std::size_t>(above - lengths.begin()) - 1;
  double span = lengths[index + 1] - lengths[index];
  double fraction = span > 0.0 ? (target - lengths[index]) / span : 0.0;
  return (static_cast<double>(index) + fraction) / static_cast<double>(lengths.size() - 1);
}

}  // namespace packages::spline
