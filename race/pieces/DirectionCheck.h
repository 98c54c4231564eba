#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

/// A trigger volume that turns racers to run along `MoveDirection`.
class DirectionCheck : public engine::Behaviour {
  ENGINE_TYPE(DirectionCheck)

  engine::Vector3 MoveDirection = engine::Vector3::right;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("MoveDirection", MoveDirection);
  }
};
