/*
 * Evaluates a colour ramp held as two independent key lists, one for rgb and one for alpha.
 * Setting the keys sorts both lists by time, and the shared sampling helper relies on that order
 * for its end checks and its binary search. Evaluation samples each list with the same mode and
 * joins the results into one colour.
 */
#include "engine/anim/Gradient.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

/// The value of sorted keys at `time`, read through `valueOf`; `fallback` for an empty list.
template <class Key, class Value, class ValueOf>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, ValueOf valueOf) {
  if (keys.empty()) return fallback;
  if (time <= keys.front().time) return valueOf(keys.front());
  if (time >= keys.back().time) return valueOf(keys.back());
  auto right = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& key, float t) { return key.time < t; });
  // A Fixed gradient takes the key to the right, so with keys at 0 and 0.5 a time of 0.2 reads the
  // key at 0.5.
  if (mode == GradientMode::Fixed || right->time == time) return valueOf(*right);
  const Key& left = *(right - 1);
  // Here left.time < time < right.time, so the divisor is not zero; keys at 0.2 and 0.6 give t =
  // 0.25 at time 0.3.
  float t = (time - left.time) / (right->time - left.time);
  return valueOf(left) + (valueOf(*right) - valueOf(left)) * t;
}

}  // namespace

Gradient::Gradient() : colorKeys_{{Color::white, 0.0f}, {Color::white, 1.0f}}, alphaKeys_{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  // Stable, so keys sharing a time keep the caller's order and make a hard step there.
  std::stable_sort(colorKeys_.begin(), colorKeys_.end(),
                   [](const GradientColorKey& a, const GradientColorKey& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys_.begin(), alphaKeys_.end(),
                   [](const GradientAlphaKey& a, const GradientAlphaKey& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float time) const {
  Color rgb = Sample(colorKeys_, time, mode_, Color::white,
                     [](const GradientColorKey& key) { return Color(key.color.r, key.color.g, key.color.b, 0.0f); });
  float alpha = Sample(alphaKeys_, time, mode_, 1.0f, [](const GradientAlphaKey& key) { return key.alpha; });
  return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace engine
