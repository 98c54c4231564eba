#pragma once

#include <functional>
#include <utility>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "packages/tween/TweenState.h"

namespace packages::tween::detail {

inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline engine::Vector2 Interpolate(const engine::Vector2& a, const engine::Vector2& b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
inline engine::Vector3 Interpolate(const engine::Vector3& a, const engine::Vector3& b, float t) {
  return engine::Vector3::LerpUnclamped(a, b, t);
}
inline engine::Color Interpolate(const engine::Color& a, const engine::Color& b, float t) {
  return engine::Color::LerpUnclamped(a, b, t);
}
inline engine::Quaternion Interpolate(const engine::Quaternion& a, const engine::Quaternion& b, float t) {
  return engine::Quaternion::SlerpUnclamped(a, b, t);
}

/// A tween of one value read and written through a getter and a setter. The start value is read when the tween
/// starts (after its delay). An incremental loop adds the whole change once more per loop; rotations have no
/// increment and restart instead.
template <class T>
class Tweener final : public TweenState {
 public:
  Tweener(std::function<T()> getter, std::function<void(const T&)> setter, T endValue)
      : getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

 protected:
  void Startup() override { start_ = getter_(); }

  void Apply(float t, int loop) override {
    if (Orphaned()) return;
    float progress = t;
    if constexpr (!std::is_same_v<T, engine::Quaternion>) {
      if (loopType == LoopType::Incremental) progress += static_cast<float>(loop);
    }
    setter_(Interpolate(start_, end_, progress));
  }

 private:
  std::function<T()> getter_;
  std::function<void(const T&)> setter_;
  T start_{};
  T end_;
};

}  // namespace packages::tween::detail
