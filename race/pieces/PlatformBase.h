#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

/// Base of the course pieces a racer rides or uses: what leaving them does to the racer.
class PlatformBase : public engine::Behaviour {
 public:
  /// Leaving or using the piece suspends the racer's run drive.
  bool disabledXVelocity = false;
  /// The direction in which a racer leaves the piece.
  engine::Vector3 exitDirection = engine::Vector3::right;

  engine::Vector3 GetExitDirection() const { return exitDirection; }
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("disabledXVelocity", disabledXVelocity);
    visitor.Field("exitDirection", exitDirection);
  }
};
