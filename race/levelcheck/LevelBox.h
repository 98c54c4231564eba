#pragma once

#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

/// A solid box collider of a level as the geometric checks see it: the collider's centre and size in the space of its
/// transform, and where that transform places it in the world (taken once, when the box is made).
class LevelBox {
 public:
  /// The box collider of centre `center` and size `size` under `transform`; `ground`: on the ground layer.
  LevelBox(std::string piece, const engine::Transform& transform, const engine::Vector3& center,
           const engine::Vector3& size, bool ground);

  /// The box's object, named by its path from the level's root.
  const std::string& Piece() const { return piece_; }
  /// On the ground layer: a racer stands, runs and climbs on it.
  bool Ground() const { return ground_; }
  engine::Vector3 WorldCenter() const;
  /// The box's local axes in the world, each scaled by the box's half size along it.
  engine::Vector3 HalfAxis(int axis) const;
  /// The world-axis box around it.
  const engine::Bounds& WorldBounds() const { return world_; }

  /// Distance from `point` to the box in world units; 0 inside.
  float Distance(const engine::Vector3& point) const;
  /// True when the segment from `from` to `to` passes through the box shrunk by `margin` on every side (so a
  /// segment that only grazes a face does not count).
  bool Crosses(const engine::Vector3& from, const engine::Vector3& to, float margin) const;

 private:
  std::string piece_;
  bool ground_ = false;
  /// The box in its transform's space (centre and half size).
  engine::Bounds local_;
  engine::Matrix4x4 localToWorld_;
  engine::Matrix4x4 worldToLocal_;
  engine::Vector3 scale_;
  engine::Bounds world_;
};
