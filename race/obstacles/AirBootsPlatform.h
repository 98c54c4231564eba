#pragma once

#include "engine/assets/FieldVisitor.h"
#include "race/pieces/PlatformBase.h"

/// An air-boots pad: a racer entering its volume is lifted to 1.2 above the pad's top, held there until it taps,
/// then launched with `exitDirection` as an impulse. The pad's collider is expected to be a unit box scaled by the
/// pad's transform.
class AirBootsPlatform : public PlatformBase {
  ENGINE_TYPE(AirBootsPlatform)

  /// Initial upward acceleration, m/s².
  float GetAirForce() const { return airForce; }
  /// Growth of the upward acceleration, m/s² per second.
  float GetForceAcceleration() const { return forceAcceleration; }
  /// Upper bound of the upward acceleration, m/s².
  float GetMaxAirForce() const { return maxAirForce; }
  void SetForces(float air, float acceleration, float maximum) {
    airForce = air;
    forceAcceleration = acceleration;
    maxAirForce = maximum;
  }

  void Describe(engine::FieldVisitor& visitor) override {
    PlatformBase::Describe(visitor);
    visitor.Field("airForce", airForce);
    visitor.Field("forceAcceleration", forceAcceleration);
    visitor.Field("maxAirForce", maxAirForce);
  }

 private:
  float airForce = 40.0f;
  float forceAcceleration = 10.0f;
  float maxAirForce = 60.0f;
};
