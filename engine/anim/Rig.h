#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct AnimationClip;

/// Poses a jointed model from the animator on its object: in `LateUpdate` (after the animation phase) it samples the
/// clips every layer shows, blends the two states of a transition by its progress and each later layer over the
/// ones below by the layer's weight, and sets every joint's local rotation (rest rotation × pose rotation) and local
/// position (rest position + pose offset). Joints are transforms below the model, named as the clips name them; the
/// rest pose is what they hold when they are bound.
class Rig : public Behaviour {
  ENGINE_TYPE(Rig)

  /// Binds `joints` (their current local pose becomes the rest pose) and forgets earlier joints.
  void SetJoints(const std::vector<Transform*>& joints);
  std::size_t JointCount() const { return joints_.size(); }
  /// The index of the joint whose object is named `name`, or -1.
  int JointIndex(std::string_view name) const;

  /// The pose the animator shows now, without touching the joints.
  void Evaluate(Pose& pose);
  /// Evaluates the pose and moves the joints to it; `LateUpdate` calls it.
  void ApplyPose();
  /// Moves every joint back to its rest pose.
  void ResetPose();

  void LateUpdate() override;

 private:
  struct Joint {
    ObjectRef<Transform> transform;
    std::string name;
    Vector3 restPosition;
    Quaternion restRotation;
  };

  /// For each track of `clip`, the joint it moves (-1 when the rig has none of that name); made once per clip.
  const std::vector<int>& BindingOf(const AnimationClip& clip);
  void Sample(const Animator::Motion& motion, Pose& pose);

  std::vector<Joint> joints_;
  std::unordered_map<const AnimationClip*, std::vector<int>> bindings_;
  Pose pose_;
  Pose layer_;
  Pose scratch_;
};

}  // namespace engine
