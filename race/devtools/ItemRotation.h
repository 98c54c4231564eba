#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// Turns its object by `direction` (degrees per axis) after every frame.
class ItemRotation : public engine::Behaviour {
  ENGINE_TYPE(ItemRotation)

  engine::Vector3 direction;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("direction", direction);
  }
  void LateUpdate() override { GetTransform()->Rotate(direction); }
};
