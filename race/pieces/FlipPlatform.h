#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// A solid platform that multiplies a racer's speed factor while the racer touches it.
class FlipPlatform : public engine::Behaviour {
  ENGINE_TYPE(FlipPlatform)

  float speedMultiplier = 1.0f;

  float GetSpeedMultipler() const { return speedMultiplier; }
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("speedMultiplier", speedMultiplier);
  }
};
