#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// A trigger volume that multiplies a racer's speed factor on entry; nothing undoes it.
class SpeedArea : public engine::Behaviour {
  ENGINE_TYPE(SpeedArea)

  float speedMultiplier = 1.0f;

  float GetSpeedMultiplier() const { return speedMultiplier; }
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("speedMultiplier", speedMultiplier);
  }
};
