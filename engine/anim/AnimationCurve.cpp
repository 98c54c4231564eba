/*
 * Stores keyframes in time order with no two at the same time, and evaluates the curve between
 * them as cubic Hermite segments. Normalise sets up that order for the constructors and SetKeys;
 * AddKey and MoveKey preserve it. Evaluate first maps a time outside the keys back inside
 * according to the wrap mode, then EvaluateInside finds the segment by binary search, which
 * depends on the order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

/// `value` wrapped into [0, length).
float Repeat(float value, float length) {
  // Floor rounds downwards, so negative values wrap upwards: -0.5 with length 2 gives 1.5.
  float wrapped = value - std::floor(value / length) * length;
  // Rounding can lift a tiny negative value to exactly `length`, which lies outside the range.
  return wrapped >= length ? 0.0f : wrapped;
}

/// `value` bounced between 0 and `length`.
float PingPong(float value, float length) {
  // One full bounce is twice the length: with length 2, the value 3 is on its way back and gives
  // 1.
  float wrapped = Repeat(value, length * 2.0f);
  return length - std::fabs(wrapped - length);
}

bool Wraps(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Normalise(); }

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Normalise(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below; one key remains and `valueEnd` is not used.
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // Equal slopes on the two facing tangents make the Hermite segment a straight line.
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{Keyframe(timeStart, valueStart)};
  return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, 0.0f), Keyframe(timeEnd, valueEnd, 0.0f, 0.0f)};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve{Keyframe(timeStart, value), Keyframe(timeEnd, value)};
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  Normalise();
}

void AnimationCurve::Normalise() {
  // The sort is stable and unique keeps the first of each run, so among keys at the same time the
  // one given first survives.
  std::stable_sort(keys_.begin(), keys_.end(), ByTime);
  keys_.erase(
      std::unique(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
      keys_.end());
}

int AnimationCurve::AddKey(const Keyframe& key) {
  // Finds the first key not earlier than the new one: either the duplicate to refuse or the place
  // that keeps the order.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
  if (at != keys_.end() && at->time == key.time) return -1;
  at = keys_.insert(at, key);
  return static_cast<int>(at - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return -1;
  // Clashes are looked for before anything is erased, so a refused move leaves the curve
  // unchanged. The key may keep its own time.
  for (int i = 0; i < static_cast<int>(keys_.size()); ++i) {
    if (i != index && keys_[i].time == key.time) return -1;
  }
  keys_.erase(keys_.begin() + index);
  // The returned index can differ from `index` when the key passes its neighbours.
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return;
  keys_.erase(keys_.begin() + index);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_.front().value;
  float first = keys_.front().time;
  float last = keys_.back().time;
  // Greater than zero, since at least two keys with different times remain here; the wrapping
  // divides by it.
  float span = last - first;
  if (time < first) {
    if (!Wraps(preWrapMode_)) return keys_.front().value;
    // Offsets count from the first key on both sides. With keys from 1 to 3, time 0.5 reads the
    // curve at 2.5 in a loop and at 1.5 in ping-pong.
    float offset = preWrapMode_ == WrapMode::Loop ? Repeat(time - first, span) : PingPong(time - first, span);
    return EvaluateInside(first + offset);
  }
  if (time > last) {
    if (!Wraps(postWrapMode_)) return keys_.back().value;
    float offset = postWrapMode_ == WrapMode::Loop ? Repeat(time - first, span) : PingPong(time - first, span);
    return EvaluateInside(first + offset);
  }
  return EvaluateInside(time);
}

float AnimationCurve::EvaluateInside(float time) const {
  // The segment whose right key is the first key after `time`; at the last key's time, the last segment.
  auto right =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
  // No key is later than the last key's own time, so its value is returned directly; a NaN time
  // ends here too.
  if (right == keys_.end()) return keys_.back().value;
  if (right == keys_.begin()) return keys_.front().value;
  const Keyframe& k0 = *(right - 1);
  const Keyframe& k1 = *right;
  // An infinite tangent makes a step: the left value holds until the next key, where the formula
  // would give infinity or NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  float s = (time - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  // Tangents are slopes per unit of time, while `s` runs from 0 to 1, so they are scaled by the
  // segment's length.
  float m0 = k0.outTangent * dt;
  float m1 = k1.inTangent * dt;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  // At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125, so flat tangents give the midpoint of
  // the two values.
  return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace engine
