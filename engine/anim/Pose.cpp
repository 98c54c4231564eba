/*
 * Resets a pose to rest and blends it in place, joint by joint; joints beyond the shorter pose
 * keep their values.
 */
#include "engine/anim/Pose.h"

#include <algorithm>

namespace engine {

void Pose::Reset(std::size_t jointCount) { joints_.assign(jointCount, JointPose{}); }

void Pose::BlendTowards(const Pose& other, float weight) {
  if (weight <= 0.0f) return;
  const std::size_t count = std::min(joints_.size(), other.joints_.size());
  for (std::size_t i = 0; i < count; ++i) joints_[i] = JointPose::Blend(joints_[i], other.joints_[i], weight);
}

}  // namespace engine
