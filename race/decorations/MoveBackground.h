#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"

/// Moves its object along X by `speed` world units per second; on reaching `PontoDeDestino` (at or below it) the
/// object jumps back to `PontoOriginal`. A negative speed with the destination left of the origin scrolls leftward
/// for ever.
class MoveBackground : public engine::Behaviour {
  ENGINE_TYPE(MoveBackground)

  float speed = 0.0f;
  /// The current X.
  float x = 0.0f;
  /// The X at which it wraps.
  float PontoDeDestino = 0.0f;
  /// The X it wraps back to.
  float PontoOriginal = 0.0f;

  void Describe(engine::FieldVisitor& visitor) override;
  void Update() override;
};
