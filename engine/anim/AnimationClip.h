#pragma once

#include <string>
#include <vector>

#include "engine/anim/JointPose.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "engine/json/MathJson.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One key of a joint track: at `time` (normalised, 0 to 1 over one pass of the clip) the joint is turned by
/// `rotation` (Euler degrees, on top of its rest rotation) and moved by `offset` from its rest position.
struct JointKeyframe {
  float time = 0.0f;
  Vector3 rotation;
  Vector3 offset;
  ENGINE_RECORD(JointKeyframe, time, rotation, offset)
};

/// The keys of one joint, which is named as the rig names it (its object's name).
struct JointTrack {
  std::string joint;
  std::vector<JointKeyframe> keys;
  ENGINE_RECORD(JointTrack, joint, keys)
};

/// Joint motion over normalised time, played by an animator state (which gives its length in seconds). Between keys
/// the angles and offsets follow a Catmull-Rom spline through the neighbouring keys; a looping clip runs from its
/// last key back into its first, a clip that does not loop holds its end keys. Joints without a track stay at rest.
/// Authored as a data asset ("$type": "AnimationClip").
struct AnimationClip : ScriptableObject {
  std::string name;
  bool loop = true;
  std::vector<JointTrack> tracks;
  ENGINE_RECORD(AnimationClip, name, loop, tracks)

  /// The pose of track `track` at `normalizedTime` (wrapped into [0, 1) when the clip loops, clamped otherwise).
  JointPose SampleTrack(std::size_t track, float normalizedTime) const;

  /// Problems that keep the clip from playing as written: tracks without keys or joint names, a joint with two
  /// tracks, key times outside [0, 1] or out of order. Empty when sound.
  std::vector<std::string> Validate() const;
};

}  // namespace engine
