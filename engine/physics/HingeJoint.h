#pragma once

#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace engine {

/// A joint that lets the two bodies turn about one axis only, optionally within limits. Chains of hinges make
/// ropes.
class HingeJoint final : public Joint {
  ENGINE_TYPE(HingeJoint)

  bool UseLimits() const { return useLimits_; }
  void SetUseLimits(bool useLimits);
  JointLimits Limits() const { return limits_; }
  void SetLimits(const JointLimits& limits);
  /// Degrees turned about the axis since the link was made; 0 while not linked.
  float Angle() const;

  /// The joint's fields, then useLimits and limits.
  void Describe(FieldVisitor& visitor) override;

 protected:
  void FillSettings(HingeSettings& settings) const override;

 private:
  bool useLimits_ = false;
  JointLimits limits_;
};

}  // namespace engine
