#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/anim/Keyframe.h"
#include "engine/anim/WrapMode.h"

namespace engine {

/// A scalar function of time made of keys joined by cubic Hermite segments. Between two keys the curve runs from the
/// left key's value with its out tangent to the right key's value with its in tangent. Before the first key and
/// after the last one the wrap modes apply (the end values are held by default). An empty curve evaluates to 0, a
/// curve of one key to that key's value.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are kept sorted by time, and of keys with equal times only the first is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// A straight line from (timeStart, valueStart) to (timeEnd, valueEnd); both tangents are the line's slope.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// An S-curve from (timeStart, valueStart) to (timeEnd, valueEnd) with flat tangents at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  /// A flat line at `value` between the two times.
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return keys_; }
  /// Replaces every key (sorted as in the constructor).
  void SetKeys(std::vector<Keyframe> keys);
  std::size_t Length() const { return keys_.size(); }
  const Keyframe& operator[](std::size_t index) const { return keys_[index]; }

  /// Inserts a key in time order; returns its index, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  /// Replaces key `index` by `key` and re-sorts; returns the key's new index, or -1 (nothing changed) when the index
  /// is out of range or another key sits at the new time.
  int MoveKey(int index, const Keyframe& key);
  /// Out-of-range indices are ignored.
  void RemoveKey(int index);

  WrapMode PreWrapMode() const { return preWrapMode_; }
  void SetPreWrapMode(WrapMode mode) { preWrapMode_ = mode; }
  WrapMode PostWrapMode() const { return postWrapMode_; }
  void SetPostWrapMode(WrapMode mode) { postWrapMode_ = mode; }

  friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

 private:
  void Normalise();
  float EvaluateInside(float time) const;

  std::vector<Keyframe> keys_;
  WrapMode preWrapMode_ = WrapMode::ClampForever;
  WrapMode postWrapMode_ = WrapMode::ClampForever;
};

}  // namespace engine
