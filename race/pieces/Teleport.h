#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

class Controller;

/// A trigger volume that moves a racer to `teleportPosition` and turns it to `exitDirection`.
class Teleport : public engine::Behaviour {
  ENGINE_TYPE(Teleport)

  void SetTarget(engine::Transform* target, const engine::Vector3& direction) {
    teleportPosition = target;
    exitDirection = direction;
  }

  /// Where racers come out; null when the target is missing.
  engine::Transform* TeleportTarget() const { return teleportPosition.Get(); }
  /// Sets the racer's move direction, then its position (nothing moves when the target is missing).
  void TeleportPlayer(Controller& player) const;
  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("teleportPosition", teleportPosition);
    visitor.Field("exitDirection", exitDirection);
  }

 private:
  engine::ObjectRef<engine::Transform> teleportPosition;
  engine::Vector3 exitDirection = engine::Vector3::right;
};
