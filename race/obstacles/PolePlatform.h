#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "race/pieces/PlatformBase.h"

/// A pole: a racer entering its volume is put on the pole's vertical line and pulled down by `downGravity` until it
/// finds ground, then runs off along `exitDirection`; a tap launches it with `exitForce` instead.
class PolePlatform : public PlatformBase {
  ENGINE_TYPE(PolePlatform)

  /// The animation style; the only difference between poles of the two kinds.
  enum class PoleType : std::int32_t { Fire = 0, Dance = 1 };

  PoleType poleType = PoleType::Fire;
  /// Downward pull while sliding, in newtons.
  float downGravity = 20.0f;
  /// Design-time: the height fraction of the previewed jump's start.
  float jumpRange = 0.5f;
  /// Design-time: the previewed jump path.
  std::vector<engine::Vector3> jumpPath;

  float GetPoleSpeedMultiplier() const { return downGravity; }
  engine::Vector3 GetExitForce() const { return exitForce; }
  void SetExitForce(const engine::Vector3& force) { exitForce = force; }
  /// The pole's box, looked up on first use.
  engine::BoxCollider* Coll();

  /// Design-time helpers of the jump preview: the pole's foot (its world position), its top (box height × y scale
  /// above), and the point `jumpRange` of the way up.
  engine::Vector3 GetStartPosition() const;
  engine::Vector3 GetFinishPosition();
  engine::Vector3 GetJumpPosition();
  void ResetPath() { jumpPath.clear(); }

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("poleType", poleType);
    visitor.Field("downGravity", downGravity);
    visitor.Field("exitForce", exitForce);
    visitor.Field("jumpRange", jumpRange);
    visitor.Field("jumpPath", jumpPath);
  }

 private:
  engine::Vector3 exitForce = engine::Vector3(5.0f, 10.0f, 0.0f);
  engine::ObjectRef<engine::BoxCollider> coll;
};
