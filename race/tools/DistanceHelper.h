#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

/// Editor helper: how long a racer running at `speedMultiplier` × the base run speed takes between two markers.
class DistanceHelper : public engine::Behaviour {
  ENGINE_TYPE(DistanceHelper)

  /// The base run speed the helper assumes, metres per second.
  static constexpr float baseSpeed = 9.5f;

  engine::ObjectRef<engine::GameObject> startPosition;
  engine::ObjectRef<engine::GameObject> finishPosition;
  float speedMultiplier = 1.0f;

  void Describe(engine::FieldVisitor& visitor) override;
  /// The horizontal (x and z) distance between the markers over (`speedMultiplier` × 9.5), in seconds, also written
  /// to the log; 0 without both markers or with a non-positive factor.
  float CalculateMoveTime() const;
};
