#pragma once

#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "race/pieces/PlatformBase.h"

class Controller;
class RopeSpawn;

/// One segment of a rope, or the rope's hidden template, which stands for the whole rope (`parentRope` of every
/// built segment, and the racer's `lastPlatform` after a climb). A racer entering a segment's volume grabs the
/// segment nearest to it.
class Rope : public PlatformBase {
  ENGINE_TYPE(Rope)

  /// Speed above which a segment is not pushed again, m/s.
  static constexpr float pushSpeedLimit = 1.5f;
  /// Force of a push, newtons along the push direction (one fixed step).
  static constexpr float pushForce = 500.0f;

  /// Climbing speed factor.
  float ropeMultiplier = 1.0f;
  /// Design-time: the fraction along the rope of the previewed jump's start.
  float jumpRange = 0.5f;
  std::vector<engine::Vector3> jumpPath;
  engine::ObjectRef<engine::Rigidbody> rigid;

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("exitForce", exitForce);
    visitor.Field("ropeMultiplier", ropeMultiplier);
    visitor.Field("jumpRange", jumpRange);
    visitor.Field("jumpPath", jumpPath);
  }
  void Awake() override;

  /// The segment of this rope nearest to the racer (null when the rope built none); this segment when it belongs
  /// to no rope assembly.
  virtual Rope* GetClosestRope(Controller& player);
  /// Pushes the segment with `pushForce` along `forceDirection` unless it already moves faster than
  /// `pushSpeedLimit`.
  void AddForce(const engine::Vector3& forceDirection);
  float GetRopeSpeedMultiplier() const { return ropeMultiplier; }
  engine::Vector3 GetExitForce() const { return exitForce; }
  void SetExitForce(const engine::Vector3& force) { exitForce = force; }
  void SetParentRope(Rope* parent) { parentRope = parent; }
  /// The template rope standing for the whole rope; this one when it is the template (or stands alone).
  Rope* GetParentRope() { return parentRope ? parentRope.Get() : this; }
  /// The assembly on this object or above it, looked up when not yet known.
  RopeSpawn* RopeManager();
  /// Design-time: the point `jumpRange` of the way from the rope's top to its lower end.
  engine::Vector3 GetJumpPosition();
  void ResetPath() { jumpPath.clear(); }

 private:
  engine::Vector3 exitForce = engine::Vector3(6.0f, 12.0f, 0.0f);
  engine::ObjectRef<Rope> parentRope;
  engine::ObjectRef<RopeSpawn> ropeManager;
};
