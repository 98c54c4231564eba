#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "race/pieces/PlatformBase.h"

/// A solid slope that turns a racer touching it to run along the slope; never taken for a wall.
class Ramp : public PlatformBase {
  ENGINE_TYPE(Ramp)

  /// Computes the slope direction from the ramp's local z tilt.
  void Awake() override;

  engine::Vector3 GetRampDirection() const { return rampDirection; }
  float GetSpeedMultiplier() const { return speedMultiplier; }

  /// Carried with the level data; nothing reads it while racing.
  float speedMultiplier = 1.0f;

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("speedMultiplier", speedMultiplier);
  }

 private:
  engine::Vector3 rampDirection = engine::Vector3::zero;
};
