#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

class Controller;

/// A trigger volume that scales a racer's speed and jump power while the racer is inside it and keeps jumping at
/// most once per 1.1 s, with no air jump.
class ForceArea : public engine::Behaviour {
  ENGINE_TYPE(ForceArea)

  /// Whether a wall contact within 0.2 s of a jump ends the effect (and a landing on a wall turns the racer).
  bool disableWallDirection = false;
  float speedMultiplier = 1.0f;
  float jumpMultiplier = 1.0f;

  /// Applies the area's factors to the racer (nothing while an area is already in effect on it).
  void ApplyAreaForce(Controller& player) const;
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("disableWallDirection", disableWallDirection);
    visitor.Field("speedMultiplier", speedMultiplier);
    visitor.Field("jumpMultiplier", jumpMultiplier);
  }
};
