/*
 * Samples one joint's keys into a pose and checks the rules that sampling relies on. SampleTrack
 * brings the time into range, finds the segment around it and blends four neighbouring keys.
 * Angles are blended as Euler degrees and become a quaternion only at the end. It expects keys in
 * time order without testing for it; Validate reports tracks that break this.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// Gives `p1` at u = 0 and `p2` at u = 1; the outer points only shape the slopes. With 0, 0, 10, 10
// and u = 0.5 the result is 5.
Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float u) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
         0.5f;
}

}  // namespace

JointPose AnimationClip::SampleTrack(std::size_t track, float normalizedTime) const {
  if (track >= tracks.size() || tracks[track].keys.empty()) return {};
  const std::vector<JointKeyframe>& keys = tracks[track].keys;
  const int count = static_cast<int>(keys.size());
  auto pose = [](const Vector3& euler, const Vector3& offset) { return JointPose{Quaternion::Euler(euler), offset}; };
  if (count == 1) return pose(keys[0].rotation, keys[0].offset);

  float t = normalizedTime;
  // NaN would pass through the clamp, and infinity minus its floor is NaN; neither would find a
  // segment.
  if (!std::isfinite(t)) t = 0.0f;
  if (loop) {
    // 1.25 becomes 0.25, and -0.25 becomes 0.75.
    t -= std::floor(t);
  } else {
    t = std::clamp(t, 0.0f, 1.0f);
  }

  // The segment [k, k + 1] holds t; a looping clip's last segment runs from its last key to its first key one pass
  // later, and times before its first key belong to that segment too.
  int k = -1;
  for (int i = 0; i < count && keys[static_cast<std::size_t>(i)].time <= t; ++i) k = i;
  if (!loop) {
    if (k < 0) return pose(keys.front().rotation, keys.front().offset);
    if (k == count - 1) return pose(keys.back().rotation, keys.back().offset);
  }
  // With looping keys at 0.2 and 0.8, t = 0.1 becomes 1.1 in the segment from 0.8 to 1.2, so u is
  // 0.75.
  if (k < 0) {
    k = count - 1;
    t += 1.0f;
  }
  auto at = [&](int index) -> const JointKeyframe& {
    // The second modulo handles negative indices: of three keys, -1 is key 2.
    if (loop) return keys[static_cast<std::size_t>(((index % count) + count) % count)];
    return keys[static_cast<std::size_t>(std::clamp(index, 0, count - 1))];
  };
  auto timeOf = [&](int index) {
    const float passes = loop ? std::floor(static_cast<float>(index) / static_cast<float>(count)) : 0.0f;
    return at(index).time + passes;
  };
  const float start = timeOf(k);
  const float span = timeOf(k + 1) - start;
  // Looping keys at 0 and 1 leave the closing segment without length, hence the guard against
  // dividing by zero.
  const float u = span > 0.0f ? std::clamp((t - start) / span, 0.0f, 1.0f) : 0.0f;
  const JointKeyframe& p0 = at(k - 1);
  const JointKeyframe& p1 = at(k);
  const JointKeyframe& p2 = at(k + 1);
  const JointKeyframe& p3 = at(k + 2);
  return pose(CatmullRom(p0.rotation, p1.rotation, p2.rotation, p3.rotation, u),
              CatmullRom(p0.offset, p1.offset, p2.offset, p3.offset, u));
}

std::vector<std::string> AnimationClip::Validate() const {
  std::vector<std::string> problems;
  std::set<std::string> joints;
  for (const JointTrack& track : tracks) {
    const std::string where = "the track of '" + track.joint + "'";
    if (track.joint.empty()) problems.push_back("a track names no joint");
    if (!joints.insert(track.joint).second) problems.push_back("the joint '" + track.joint + "' has two tracks");
    if (track.keys.empty()) problems.push_back(where + " has no key");
    // Below any valid time, so a first key at 0 passes.
    float previous = -1.0f;
    for (const JointKeyframe& key : track.keys) {
      // Written as a negation so that NaN is reported too. The order test below is strict, so
      // equal times count as out of order.
      if (!(key.time >= 0.0f && key.time <= 1.0f)) {
        problems.push_back(where + " has a key outside the normalised times 0 to 1");
      } else if (!(key.time > previous)) {
        problems.push_back(where + " has keys out of time order");
      }
      previous = key.time;
    }
  }
  return problems;
}

}  // namespace engine
