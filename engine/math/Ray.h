#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// A half-line from `origin` along a unit `direction`.
class Ray {
 public:
  constexpr Ray() = default;
  /// The direction is normalised (zero stays zero).
  Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.Normalized()) {}

  const Vector3& Origin() const { return origin_; }
  void SetOrigin(const Vector3& origin) { origin_ = origin; }
  /// Unit length (or zero).
  const Vector3& Direction() const { return direction_; }
  /// Normalises the new direction.
  void SetDirection(const Vector3& direction) { direction_ = direction.Normalized(); }
  /// origin + direction * distance.
  Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  Vector3 origin_;
  Vector3 direction_ = Vector3::forward;
};

}  // namespace engine
