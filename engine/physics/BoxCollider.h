#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `Size` around `Center`, in the object's frame; the object's scale stretches it.
class BoxCollider final : public Collider {
  ENGINE_TYPE(BoxCollider)

  Vector3 Size() const { return size_; }
  /// Negative components count by their absolute value.
  void SetSize(const Vector3& size);

  /// The collider's fields, then size.
  void Describe(FieldVisitor& visitor) override;

 protected:
  ShapeDesc MakeShape(const Vector3& absScale) const override;

 private:
  Vector3 size_ = Vector3::one;
};

}  // namespace engine
