#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationJson.h"
#include "engine/anim/AnimatorStateTransition.h"
#include "engine/json/JsonRecord.h"

namespace engine {

/// A state of an animator layer: a clip of `length` seconds played at `speed` (times the float parameter named by
/// `speedParameter`, when set), looping or holding its end, with its transitions, the state-machine behaviours told
/// about it (by registered type name) and the clip's root displacement over normalised time, in the animated
/// object's local axes. The joint motion it shows is one of its clips: the first, or with a `motionParameter` the one
/// whose index is that parameter's value rounded (clamped to the list). The clips are `clips` when code sets them,
/// else the `motions` (clip resource paths), loaded the first time a model is posed from the state, so that an
/// animator nothing draws never reads them.
struct AnimatorState {
  std::string name;
  std::string tag;
  float length = 1.0f;
  float speed = 1.0f;
  std::string speedParameter;
  bool loop = false;
  std::vector<AnimatorStateTransition> transitions;
  std::vector<std::string> behaviours;
  AnimationCurve rootMotionX;
  AnimationCurve rootMotionY;
  AnimationCurve rootMotionZ;
  std::vector<std::string> motions;
  std::string motionParameter;
  ENGINE_RECORD(AnimatorState, name, tag, length, speed, speedParameter, loop, transitions, behaviours, rootMotionX,
                rootMotionY, rootMotionZ, motions, motionParameter)
  /// Clips built in code, shown in place of `motions`.
  std::vector<std::shared_ptr<const AnimationClip>> clips;

  bool HasRootMotion() const { return rootMotionX.Length() + rootMotionY.Length() + rootMotionZ.Length() > 0; }
};

}  // namespace engine
