#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/math/Vector3.h"
#include "race/pieces/PlatformBase.h"

/// A trigger pad that launches a racer along `jumpDirection` × `jumpPower`; with `disabledXVelocity` the launch
/// also suspends the racer's run drive so the launch alone carries it.
class Trampoline : public PlatformBase {
  ENGINE_TYPE(Trampoline)

  /// Launch strength, 0 to 60.
  int jumpPower = 0;
  engine::Vector3 jumpDirection = engine::Vector3::up;
  /// Design-time: the previewed launch paths (from the pad's centre, its right edge and its left edge).
  std::vector<std::vector<engine::Vector3>> paths;

  engine::Vector3 GetJumpDirection() const { return jumpDirection * static_cast<float>(jumpPower); }
  /// World right when the launch points right (or straight up), else world left.
  engine::Vector3 GetMoveDirection() const {
    return jumpDirection.x >= 0.0f ? engine::Vector3::right : engine::Vector3::left;
  }
  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("jumpPower", jumpPower);
    visitor.Field("jumpDirection", jumpDirection);
    visitor.Field("paths", paths);
  }
};
