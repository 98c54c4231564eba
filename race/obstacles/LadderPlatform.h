#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "race/pieces/PlatformBase.h"

/// A ladder: a straight climbing line from `startPosition` (bottom) to `finishPosition` (top). A racer inside its
/// volume is put beside the line and carried along it; the inherited exit fields are not used.
class LadderPlatform : public PlatformBase {
  ENGINE_TYPE(LadderPlatform)

  engine::ObjectRef<engine::Transform> startPosition;
  engine::ObjectRef<engine::Transform> finishPosition;
  /// Factor on the racer's speed multiplier while it climbs.
  float ladderMultiplier = 1.0f;

  /// The point of the ladder line nearest to `target` in the race plane; not clamped to the ends.
  engine::Vector3 GetClosestPoint(const engine::Vector3& target) const;
  /// Unit vector from the bottom marker to the top marker.
  engine::Vector3 GetLadderDirection() const;
  float GetLadderMultiplier() const { return ladderMultiplier; }
  engine::Vector3 GetMoveAxisPosition(const engine::Vector3& position) const { return {position.x, position.y, 0.0f}; }

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("startPosition", startPosition);
    visitor.Field("finishPosition", finishPosition);
    visitor.Field("ladderMultiplier", ladderMultiplier);
  }

 private:
  engine::Vector3 StartMarker() const;
  engine::Vector3 Finish() const;
};
