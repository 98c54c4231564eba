#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule around `Center` along one local axis. `Height` is the whole length, caps included; a capsule shorter
/// than its diameter is a sphere. Scale: the height follows the scale along the axis, the radius the larger of the
/// two others.
class CapsuleCollider final : public Collider {
  ENGINE_TYPE(CapsuleCollider)

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  /// 0 along x, 1 along y, 2 along z.
  int Direction() const { return direction_; }
  /// Values outside 0..2 are ignored.
  void SetDirection(int direction);

  /// The collider's fields, then radius, height, direction.
  void Describe(FieldVisitor& visitor) override;

 protected:
  ShapeDesc MakeShape(const Vector3& absScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
