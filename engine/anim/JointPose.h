#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Where one joint of a rig stands, relative to its rest pose: a rotation applied after the rest rotation and an
/// offset added to the rest position, both in the joint's parent's axes.
struct JointPose {
  Quaternion rotation = Quaternion::identity;
  Vector3 offset = Vector3::zero;

  /// `a` towards `b` by `t` in [0, 1]: rotations by the shorter arc, offsets in a straight line.
  static JointPose Blend(const JointPose& a, const JointPose& b, float t);
};

}  // namespace engine
