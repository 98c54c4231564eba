#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "packages/spline/SplineCurve.h"

namespace packages::spline {

/// Where a spline's points live: in its object's space (they move with the object) or in world space.
enum class SplineSpace {
  Local = 0,
  World = 1,
};

/// A spline placed in the scene. Evaluation and lengths are in world space. A percent in [0, 1] is spread evenly
/// over the segments; `Travel` converts world distances along the spline into percents.
class Spline : public engine::Component {
  ENGINE_TYPE(Spline)

  void Describe(engine::FieldVisitor& visitor) override;

  const std::vector<SplinePoint>& Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  /// Points in the spline's space (see `Space`).
  void SetPoints(std::vector<SplinePoint> points);
  /// Out-of-range indices are ignored.
  void SetPoint(int index, const SplinePoint& point);

  SplineType Type() const { return type_; }
  void SetType(SplineType type);
  bool IsClosed() const { return closed_; }
  void SetClosed(bool closed);
  SplineSpace Space() const { return space_; }
  void SetSpace(SplineSpace space);
  /// Polyline samples per segment used for lengths and travel; at least 1.
  int SampleRate() const { return sampleRate_; }
  void SetSampleRate(int samplesPerSegment);

  /// The spline's geometry in its own space.
  const SplineCurve& Curve() const;

  SplineSample Evaluate(double percent) const;
  engine::Vector3 EvaluatePosition(double percent) const;
  /// World length between two percents (negative when `to` lies before `from`).
  float CalculateLength(double from = 0.0, double to = 1.0) const;
  /// The percent reached after moving `distance` world units from `start` in `direction`; 1 (or 0 backward) once
  /// the end is reached. A negative distance moves the other way.
  double Travel(double start, float distance, SplineDirection direction = SplineDirection::Forward) const;

 private:
  /// Cumulative world lengths at evenly spaced percents, rebuilt when the points or the object's placement change.
  const std::vector<double>& Lengths() const;
  engine::Matrix4x4 ToWorld() const;
  double LengthAt(double percent) const;

  // The described fields; templates and clones write them directly, so what is derived from them is checked
  // against them on use.
  std::vector<SplinePoint> points_;
  SplineType type_ = SplineType::CatmullRom;
  bool closed_ = false;
  SplineSpace space_ = SplineSpace::Local;
  int sampleRate_ = 20;

  mutable SplineCurve curve_;
  mutable std::vector<double> lengths_;
  mutable SplineSpace lengthsSpace_ = SplineSpace::Local;
  mutable int lengthsSampleRate_ = 0;
  mutable engine::Matrix4x4 lengthsMatrix_ = engine::Matrix4x4::identity;
  mutable bool lengthsValid_ = false;
};

}  // namespace packages::spline
