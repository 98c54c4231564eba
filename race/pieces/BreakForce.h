#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

/// A trigger volume that pushes a racer: its velocity changes by `breakDirection` × `breakPower` on entry.
class BreakForce : public engine::Behaviour {
  ENGINE_TYPE(BreakForce)

  float breakPower = 0.0f;
  engine::Vector3 breakDirection = engine::Vector3::zero;

  engine::Vector3 GetBreakDirection() const { return breakDirection * breakPower; }
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("breakPower", breakPower);
    visitor.Field("breakDirection", breakDirection);
  }
};
