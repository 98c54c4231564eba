#pragma once

#include <vector>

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
  /// Design-time: where along the markers (0 to 1) the previewed run enters the slide.
  float enterRange = 0.5f;
  /// Design-time: the previewed run.
  std::vector<engine::Vector3> jumpPath;
  /// Design-time: the last entry search found the slide.
  bool simulationEnabled = false;

  engine::Transform* DistanceStart() const { return distanceStartTransform.Get(); }
  engine::Transform* DistanceFinish() const { return distanceFinishTransform.Get(); }

  void SetDistanceMarkers(engine::Transform* start, engine::Transform* finish) {
    distanceStartTransform = start;
    distanceFinishTransform = finish;
  }

  /// `slideSpeedPower`; in distance mode scaled by the share of the markers' span still ahead of the racer
  /// (full power at the start marker's distance or farther, 0 at the finish marker). Distance mode without both
  /// markers, or with coincident ones, gives the plain power.
  float GetSlidePower(const engine::Vector3& playerPosition) const;
  /// Design-time: the point where a ray straight down from `enterRange` along the markers (1 above them) meets this
  /// kind of slide; the zero vector, with `simulationEnabled` false, when a marker is missing or nothing is hit.
  engine::Vector3 GetEnterPosition();
  void ResetPath() { jumpPath.clear(); }

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("slideSpeedPower", slideSpeedPower);
    visitor.Field("useDistancePower", useDistancePower);
    visitor.Field("distancePower", distancePower);
    visitor.Field("enterRange", enterRange);
    visitor.Field("jumpPath", jumpPath);
    visitor.Field("distanceStartTransform", distanceStartTransform);
    visitor.Field("distanceFinishTransform", distanceFinishTransform);
  }

 private:
  engine::ObjectRef<engine::Transform> distanceStartTransform;
  engine::ObjectRef<engine::Transform> distanceFinishTransform;
};
