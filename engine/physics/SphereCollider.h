#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere around `Center`; its radius grows with the largest component of the object's scale.
class SphereCollider final : public Collider {
  ENGINE_TYPE(SphereCollider)

  float Radius() const { return radius_; }
  void SetRadius(float radius);

  /// The collider's fields, then radius.
  void Describe(FieldVisitor& visitor) override;

 protected:
  ShapeDesc MakeShape(const Vector3& absScale) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
