#pragma once

#include <cstddef>
#include <vector>

#include "engine/anim/JointPose.h"

namespace engine {

/// A whole pose of a rig: one joint pose per joint, in the rig's joint order. A new pose is the rest pose.
class Pose {
 public:
  Pose() = default;
  explicit Pose(std::size_t jointCount) : joints_(jointCount) {}

  std::size_t Size() const { return joints_.size(); }
  /// Resizes to `jointCount` joints, every one at rest.
  void Reset(std::size_t jointCount);
  JointPose& operator[](std::size_t joint) { return joints_[joint]; }
  const JointPose& operator[](std::size_t joint) const { return joints_[joint]; }

  /// Moves every joint from where it stands towards `other` by `weight` in [0, 1]; both poses have the same size.
  void BlendTowards(const Pose& other, float weight);

 private:
  std::vector<JointPose> joints_;
};

}  // namespace engine
