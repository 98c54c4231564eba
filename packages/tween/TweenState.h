#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/InstanceId.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Ticks.h"
#include "packages/tween/Ease.h"

namespace packages::tween::detail {

/// The shared state behind a `Tween` handle: settings, callbacks and the play position. Times are engine ticks so
/// that a tween ends on the exact frame its duration says.
class TweenState : public std::enable_shared_from_this<TweenState> {
 public:
  virtual ~TweenState() = default;

  // Settings.
  engine::Ticks duration = 0;
  engine::Ticks delay = 0;
  int loops = 1;  ///< -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::optional<engine::AnimationCurve> easeCurve;
  float overshoot = 1.70158f;
  bool autoKill = true;
  bool unscaled = false;
  /// The object the tween works on: `Kill(target)` finds the tween by it, and the tween dies with it.
  engine::ObjectRef<engine::Object> target;
  engine::InstanceId targetId = 0;
  engine::InstanceId targetOwnerId = 0;
  /// Another object whose destruction kills the tween.
  engine::ObjectRef<engine::Object> link;
  bool linked = false;

  std::function<void()> onStart;
  std::function<void()> onUpdate;
  std::function<void()> onStepComplete;
  std::function<void()> onComplete;
  std::function<void()> onKill;

  // Play state.
  engine::Ticks delayElapsed = 0;
  engine::Ticks elapsed = 0;  ///< since the delay ended, over all loops
  int completedLoops = 0;
  bool started = false;
  bool playing = true;
  bool complete = false;
  bool killed = false;
  /// Owned by a sequence, which moves it; the driver leaves it alone.
  bool nested = false;

  /// Total length of all loops; -1 when the tween loops forever.
  engine::Ticks TotalDuration() const;
  /// One frame's worth of time: runs the delay, starts the tween and moves it on. Does nothing once killed, paused or
  /// complete; kills the tween when its target or link is gone.
  void Advance(engine::Ticks ticks);
  /// Moves the play position (after the delay) to `position`, applying the value and raising step and completion
  /// callbacks for what was passed going forward.
  void MoveTo(engine::Ticks position);
  /// Starts the tween now if it has not started: captures its start values and raises `onStart`.
  void EnsureStarted();
  /// Jumps to the end, raising the completion callbacks (a tween that loops forever ends its current loop).
  void CompleteNow();
  void Kill();
  /// Restarts from the beginning, delay included.
  void Rewind();
  /// True when the target or the link has been destroyed.
  bool Orphaned() const;

 protected:
  /// Captures start values; called once, when the delay has run out.
  virtual void Startup() {}
  /// Shows the tween at eased progress `t` of loop number `loop` (0-based).
  virtual void Apply(float t, int loop) = 0;
  /// The sequence form moves its children; plain tweens only apply.
  virtual void ApplyPosition(engine::Ticks loopPosition, int loop, bool forward);
  /// Resets what a rewind must reset beyond the play position.
  virtual void OnRewind() {}

  float EasedProgress(float t) const;
  void Raise(const std::function<void()>& callback, const char* what);
};

}  // namespace packages::tween::detail
