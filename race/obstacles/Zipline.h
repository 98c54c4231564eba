#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "race/pieces/PlatformBase.h"

/// A zipline: a straight cable from `startPosition` to `finishPosition`. A racer inside its volume hangs below the
/// cable and rides it at `speedMultiplier` times its run speed; the inherited exit fields are not used.
class Zipline : public PlatformBase {
  ENGINE_TYPE(Zipline)

  engine::ObjectRef<engine::Transform> startPosition;
  engine::ObjectRef<engine::Transform> finishPosition;
  /// Factor on the racer's speed multiplier during the ride.
  float speedMultiplier = 1.0f;

  /// unit(finish − start) with its depth then set to 0 (not normalised again).
  engine::Vector3 GetZiplineDirection() const;
  engine::Vector3 GetFinishPosition() const;
  float GetZiplineMultiplier() const { return speedMultiplier; }
  /// The projection onto the cable line in the race plane, from the start marker; not clamped to the ends.
  engine::Vector3 GetClosestPoint(const engine::Vector3& target) const;
  engine::Vector3 GetMoveAxisPosition(const engine::Vector3& position) const { return {position.x, position.y, 0.0f}; }
  /// Logs the ride time of the whole cable at a run speed of 9.5.
  void CalculateFullTime() const;

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("startPosition", startPosition);
    visitor.Field("finishPosition", finishPosition);
    visitor.Field("speedMultiplier", speedMultiplier);
  }

 private:
  engine::Vector3 StartMarker() const;
};
