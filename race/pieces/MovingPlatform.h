#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/json/JsonRecord.h"
#include "engine/math/Vector3.h"

/// A platform that shuttles between two local positions on the fixed clock, waiting at each end, and may turn as it
/// goes. It never acts on racers itself; they ride it through the physics.
class MovingPlatform : public engine::Behaviour {
  ENGINE_TYPE(MovingPlatform)

  /// The shuttle: both ends are local positions; speed in units per second, the wait in seconds.
  struct Movement {
    engine::Vector3 startPosition = engine::Vector3::zero;
    engine::Vector3 endPosition = engine::Vector3::zero;
    float movementSpeed = 3.0f;
    float waitingTimeBeforeMoving = 1.0f;
    /// Leave the start at once instead of waiting there first.
    bool startMovingImmediately = true;
    ENGINE_RECORD(Movement, startPosition, endPosition, movementSpeed, waitingTimeBeforeMoving, startMovingImmediately)
  };

  /// The turn: Euler degrees per fixed step about x, y and z.
  struct Rotation {
    engine::Vector3 rotationDirection = engine::Vector3::zero;
    /// Turn only on the steps the platform moves.
    bool onlyRotateWhenMoving = false;
    ENGINE_RECORD(Rotation, rotationDirection, onlyRotateWhenMoving)
  };

  Movement movement;
  Rotation rotation;
  /// The platform last stopped at its start and heads for its end.
  bool atStart = true;
  /// Seconds waited at the current end (counted in fixed steps of 0.02 s).
  float waitingTimer = 0.0f;

  void Start() override;
  void FixedUpdate() override;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("movement", movement);
    visitor.Field("rotation", rotation);
  }

  /// One step's wait, whatever the engine's fixed step is.
  static constexpr float stepTime = 0.02f;
  /// How near an end counts as arrived.
  static constexpr float arriveDistance = 0.01f;
};
