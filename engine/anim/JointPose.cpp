/*
 * Mixes two joint poses, returning an end pose unchanged when the weight reaches or passes it.
 */
#include "engine/anim/JointPose.h"

namespace engine {

JointPose JointPose::Blend(const JointPose& a, const JointPose& b, float t) {
  if (t <= 0.0f) return a;
  if (t >= 1.0f) return b;
  return {Quaternion::Slerp(a.rotation, b.rotation, t), Vector3::Lerp(a.offset, b.offset, t)};
}

}  // namespace engine
