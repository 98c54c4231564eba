#pragma once

#include <functional>
#include <memory>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"
#include "packages/tween/Ease.h"

namespace packages::tween {

namespace detail {
class TweenState;
}

/// A handle to a running tween (made by `Tweens`). Handles are cheap to copy; all copies see the same tween. A handle
/// outlives its tween safely: once the tween is killed (by default when it completes) the setters do nothing and
/// `IsActive` is false. Settings are meant to be made right after creation, before the tween's first update.
class Tween {
 public:
  Tween() = default;

  /// The ease of the progress (default `OutQuad`; sequences `Linear`); `overshoot` bends the back and elastic eases.
  Tween& SetEase(Ease ease, float overshoot = 1.70158f);
  /// An ease given as a curve over [0, 1].
  Tween& SetEase(const engine::AnimationCurve& curve);
  /// Seconds to wait before starting; the start values are read when it runs out.
  Tween& SetDelay(float seconds);
  /// Number of loops (-1: forever) and how each loop runs.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Whether the tween is killed when it completes (default true). A kept tween can be rewound and played again.
  Tween& SetAutoKill(bool autoKill);
  /// True: driven by unscaled time, so it runs while the game's time scale is 0.
  Tween& SetUpdate(bool unscaledTime);
  /// Kills the tween when `object` is destroyed.
  Tween& SetLink(engine::Object* object);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  /// After each loop, the last included.
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  void Pause();
  void Play();
  /// Back to the start (delay included) and playing.
  void Restart();
  /// Jumps to the end at once, raising the completion callbacks.
  void Complete();
  /// Stops the tween for good; with `complete` it first jumps to the end.
  void Kill(bool complete = false);

  /// Not yet killed.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  /// Seconds of one loop, or of all loops (-1 when looping forever).
  float Duration(bool includeLoops = true) const;
  /// Seconds played since the delay ended, within the current loop or over all loops.
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;

  explicit operator bool() const { return IsActive(); }

 protected:
  explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
  detail::TweenState* Live() const;

  std::shared_ptr<detail::TweenState> state_;

 private:
  friend class Tweens;
  friend class Sequence;
};

}  // namespace packages::tween
