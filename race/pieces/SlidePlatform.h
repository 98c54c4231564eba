#pragma once

#include "engine/assets/FieldVisitor.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "race/pieces/PlatformBase.h"

/// A slide found by the racer's ground probe: the racer slides along its `exitDirection` with its speed factor
/// scaled by the slide power; never taken for a wall.
class SlidePlatform : public PlatformBase {
  ENGINE_TYPE(SlidePlatform)

  float slideSpeedPower = 1.0f;
  /// Scale the power by the racer's remaining distance to the finish marker.
  bool useDistancePower = false;
  float distancePower = 1.0f;

  void SetDistanceMarkers(engine::Transform* start, engine::Transform* finish) {
    distanceStartTransform = start;
    distanceFinishTransform = finish;
  }

  /// `slideSpeedPower`; in distance mode scaled by the share of the markers' span still ahead of the racer
  /// (full power at the start marker's distance or farther, 0 at the finish marker). Distance mode without both
  /// markers, or with coincident ones, gives the plain power.
  float GetSlidePower(const engine::Vector3& playerPosition) const;

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("slideSpeedPower", slideSpeedPower);
    visitor.Field("useDistancePower", useDistancePower);
    visitor.Field("distancePower", distancePower);
    visitor.Field("distanceStartTransform", distanceStartTransform);
    visitor.Field("distanceFinishTransform", distanceFinishTransform);
  }

 private:
  engine::ObjectRef<engine::Transform> distanceStartTransform;
  engine::ObjectRef<engine::Transform> distanceFinishTransform;
};
