#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

/// The finish line: a trigger volume that counts a lap for a racer crossing it along `finishDirection`. On a looping
/// track it then moves the racer to the teleport point.
class LevelFinish : public engine::Behaviour {
  ENGINE_TYPE(LevelFinish)

  /// The direction of travel that counts; a crossing with a non-positive dot product counts nothing.
  engine::Vector3 finishDirection = engine::Vector3::right;

  engine::Vector3 GetFinishDirection() const { return finishDirection; }
  /// The teleport point's position; the finish line's own position when it has none.
  engine::Vector3 GetTeleportPosition() const;
  bool IsTeleportFinish() const { return isTeleportFinish; }
  engine::Vector3 GetTeleportDirection() const { return teleportDirection; }

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("isTeleportFinish", isTeleportFinish);
    visitor.Field("teleportPosition", teleportPosition);
    visitor.Field("teleportDirection", teleportDirection);
    visitor.Field("finishDirection", finishDirection);
  }

  void SetTeleport(engine::Transform* target, const engine::Vector3& direction) {
    isTeleportFinish = target != nullptr;
    teleportPosition = target;
    teleportDirection = direction;
  }

 private:
  bool isTeleportFinish = false;
  engine::ObjectRef<engine::Transform> teleportPosition;
  engine::Vector3 teleportDirection = engine::Vector3::right;
};
