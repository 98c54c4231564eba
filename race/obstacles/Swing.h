#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector3.h"
#include "race/obstacles/SwingStopData.h"
#include "race/pieces/PlatformBase.h"

class SwingRotate;

/// A swing's seat, a child of its arm (`SwingRotate`): a racer inside its volume rides the swing until it taps and
/// drops off with `exitForce`, under `exitGravity` until it lands. The sign of the inherited `exitDirection.x`
/// chooses the release angle of the timed spin.
class Swing : public PlatformBase {
  ENGINE_TYPE(Swing)

  engine::Vector3 exitForce = engine::Vector3(6.0f, 12.0f, 0.0f);
  float exitGravity = 40.0f;

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("exitForce", exitForce);
    visitor.Field("exitGravity", exitGravity);
  }
  void Start() override;

  /// Sets the arm moving; called on every touch, just before the racer is taken.
  virtual void StartSwing();
  /// The arm on the seat or above it, looked up when not yet known.
  SwingRotate* Rotator();
  /// The arm's position, 1 at its positive extreme; 0 without an arm.
  float GetSwingPosition();
  /// The arm's release angle and time until it gets there; a failed prediction (negative time) without an arm.
  SwingStopData GetStopData();
  engine::Vector3 GetExitForce() const { return exitForce; }
  float GetExitGravity() const { return exitGravity; }

 private:
  engine::ObjectRef<SwingRotate> rotator;
};
