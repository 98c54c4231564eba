/*
 * Turns the motions an animator shows into local transforms of bound joints. SetJoints records the
 * rest pose first; each LateUpdate then samples the clips layer by layer into one pose and writes
 * it on top of that rest pose. Clip tracks find their joints by name through a table cached per
 * clip, and two member poses serve as work buffers while layers are mixed.
 */
#include "engine/anim/Rig.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace engine {

void Rig::SetJoints(const std::vector<Transform*>& joints) {
  joints_.clear();
  // The cached tables hold indices into the old joint list, so they must go with it.
  bindings_.clear();
  for (Transform* transform : joints) {
    // Skipped entries take no index, so joint indices can differ from positions in the given list.
    if (!transform) continue;
    joints_.push_back(
        {transform, transform->GetGameObject()->Name(), transform->LocalPosition(), transform->LocalRotation()});
  }
  pose_.Reset(joints_.size());
}

int Rig::JointIndex(std::string_view name) const {
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    if (joints_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const std::vector<int>& Rig::BindingOf(const AnimationClip& clip) {
  auto found = bindings_.find(&clip);
  if (found != bindings_.end()) return found->second;
  std::vector<int> binding;
  binding.reserve(clip.tracks.size());
  for (const JointTrack& track : clip.tracks) binding.push_back(JointIndex(track.joint));
  return bindings_.emplace(&clip, std::move(binding)).first->second;
}

void Rig::Sample(const Animator::Motion& motion, Pose& pose) {
  // Joints without a track stay at rest, so an upper layer also draws them towards rest by its
  // weight.
  pose.Reset(joints_.size());
  if (!motion.clip) return;
  const std::vector<int>& binding = BindingOf(*motion.clip);
  for (std::size_t track = 0; track < binding.size(); ++track) {
    if (binding[track] < 0) continue;
    pose[static_cast<std::size_t>(binding[track])] = motion.clip->SampleTrack(track, motion.normalizedTime);
  }
}

void Rig::Evaluate(Pose& pose) {
  pose.Reset(joints_.size());
  const Animator* animator = GetComponent<Animator>();
  if (!animator) return;
  for (int layer = 0; layer < animator->LayerCount(); ++layer) {
    Animator::Motion motions[2];
    const int count = animator->GetLayerMotions(layer, motions);
    if (count == 0) continue;
    Sample(motions[0], layer_);
    // Two motions mean a transition; the second one's weight is how far the blend has moved
    // towards it.
    if (count == 2) {
      Sample(motions[1], scratch_);
      layer_.BlendTowards(scratch_, motions[1].weight);
    }
    // The first layer is the whole pose; later ones lie over it by their weight.
    pose.BlendTowards(layer_, layer == 0 ? 1.0f : animator->GetLayerWeight(layer));
  }
}

void Rig::ApplyPose() {
  Evaluate(pose_);
  for (std::size_t i = 0; i < joints_.size(); ++i) {
    Transform* transform = joints_[i].transform.Get();
    // A joint whose transform is gone keeps its slot, so indices still match the pose and the
    // cached tables.
    if (!transform) continue;
    transform->SetLocalPosition(joints_[i].restPosition + pose_[i].offset);
    transform->SetLocalRotation(joints_[i].restRotation * pose_[i].rotation);
  }
}

void Rig::ResetPose() {
  for (Joint& joint : joints_) {
    if (Transform* transform = joint.transform.Get()) {
      transform->SetLocalPosition(joint.restPosition);
      transform->SetLocalRotation(joint.restRotation);
    }
  }
}

void Rig::LateUpdate() { ApplyPose(); }

}  // namespace engine
