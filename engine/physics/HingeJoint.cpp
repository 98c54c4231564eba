/*
 * Adds an angle range to the common joint. Changed limits wait behind the dirty flag until the
 * link is made again from FillSettings, while Angle asks the scene directly.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace engine {

void HingeJoint::SetUseLimits(bool useLimits) {
  useLimits_ = useLimits;
  MarkDirty();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
  limits_ = limits;
  MarkDirty();
}

float HingeJoint::Angle() const {
  PhysicsWorld* world = World();
  // Key 0 stands for "not linked", so the scene is never asked about it.
  if (!world || !SceneKey()) return 0.0f;
  return world->Scene().HingeAngle(SceneKey());
}

void HingeJoint::Describe(FieldVisitor& visitor) {
  Joint::Describe(visitor);
  visitor.Field("useLimits", useLimits_);
  visitor.Field("limits", limits_);
}

void HingeJoint::FillSettings(HingeSettings& settings) const {
  settings.useLimits = useLimits_;
  settings.minAngle = limits_.min;
  settings.maxAngle = limits_.max;
}

}  // namespace engine
