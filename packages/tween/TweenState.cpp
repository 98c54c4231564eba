/*
 * Turns frame time into a play position, a loop number and eased progress, then raises the
 * callbacks. Advance uses up the delay, starts the tween once and calls MoveTo, which sequences
 * and CompleteNow also use. A callback may kill the tween, so killed is checked again after steps
 * that can raise one.
 */
#include "packages/tween/TweenState.h"

#include <algorithm>

#include "engine/core/SafeCall.h"
#include "packages/tween/Easing.h"

namespace packages::tween::detail {

using engine::Ticks;

Ticks TweenState::TotalDuration() const {
  if (loops < 0) return -1;
  return duration * std::max(loops, 1);
}

// An id or flag without a live object means the object existed and is gone; a tween given neither
// is not orphaned.
bool TweenState::Orphaned() const { return (targetId != 0 && !target) || (linked && !link); }

void TweenState::Raise(const std::function<void()>& callback, const char* what) {
  if (!callback) return;
  // Keep this state alive through a callback that drops the last handle.
  auto keepAlive = shared_from_this();
  engine::SafeCall(what, callback);
}

void TweenState::EnsureStarted() {
  if (started) return;
  // Set before the callback, so completing the tween from inside onStart does not start it again.
  started = true;
  Startup();
  Raise(onStart, "tween start callback");
}

void TweenState::Advance(Ticks ticks) {
  if (killed || !playing || complete) return;
  if (Orphaned()) {
    Kill();
    return;
  }
  if (delayElapsed < delay) {
    delayElapsed += ticks;
    if (delayElapsed < delay) return;
    // Time beyond the delay carries into the tween: with a delay of 10, 8 already elapsed and 5
    // new ticks, it moves by 3.
    ticks = delayElapsed - delay;
    delayElapsed = delay;
  }
  EnsureStarted();
  if (killed) return;
  MoveTo(elapsed + ticks);
}

float TweenState::EasedProgress(float t) const {
  if (easeCurve) return easeCurve->Evaluate(t);
  return Easing::Evaluate(ease, t, overshoot);
}

void TweenState::ApplyPosition(Ticks loopPosition, int loop, bool /*forward*/) {
  float t = duration > 0 ? static_cast<float>(static_cast<double>(loopPosition) / static_cast<double>(duration)) : 1.0f;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
  Apply(EasedProgress(t), loop);
}

void TweenState::MoveTo(Ticks position) {
  Ticks total = TotalDuration();
  position = std::max<Ticks>(position, 0);
  if (total >= 0) position = std::min(position, total);
  bool forward = position >= elapsed;
  elapsed = position;

  bool reachedEnd = total >= 0 && position >= total;
  int loop = 0;
  Ticks loopPosition = 0;
  int loopsDone = 0;
  if (reachedEnd) {
    // The end counts as the last loop at full length, not as a new loop at 0: with three loops of
    // 60, position 180 gives loop 2 at 60, while 150 gives loop 2 at 30.
    loopsDone = std::max(loops, 1);
    loop = loopsDone - 1;
    loopPosition = duration;
  } else if (duration > 0) {
    loopsDone = static_cast<int>(position / duration);
    loop = loopsDone;
    loopPosition = position % duration;
  } else {
    // A zero-length tween that loops forever completes one loop per update.
    loopsDone = completedLoops + 1;
    loop = loopsDone - 1;
    loopPosition = 0;
  }

  ApplyPosition(loopPosition, loop, forward);
  if (killed) return;
  Raise(onUpdate, "tween update callback");
  if (killed) return;

  int previousLoops = completedLoops;
  completedLoops = loopsDone;
  bool wasComplete = complete;
  complete = reachedEnd;
  if (forward) {
    // A long frame can pass several loops: going from 1 to 3 completed loops raises the callback
    // twice.
    for (int i = previousLoops; i < loopsDone && !killed; ++i) Raise(onStepComplete, "tween step callback");
  }
  if (killed) return;
  if (complete && !wasComplete) {
    Raise(onComplete, "tween completion callback");
    if (autoKill && !nested && !killed) Kill();
  }
}

void TweenState::CompleteNow() {
  if (killed || complete) return;
  EnsureStarted();
  if (killed) return;
  Ticks total = TotalDuration();
  if (total < 0) {
    // Forever: finish the loop in progress and stop there.
    Ticks end = (elapsed / std::max<Ticks>(duration, 1) + 1) * duration;
    loops = duration > 0 ? static_cast<int>(end / duration) : completedLoops + 1;
    total = TotalDuration();
  }
  MoveTo(total);
}

void TweenState::Kill() {
  if (killed) return;
  killed = true;
  playing = false;
  Raise(onKill, "tween kill callback");
}

void TweenState::Rewind() {
  if (killed) return;
  delayElapsed = 0;
  complete = false;
  completedLoops = 0;
  // The started flag stays true, so the start values captured first are kept and onStart is not
  // raised again.
  if (started) {
    elapsed = 0;
    OnRewind();
    ApplyPosition(0, 0, false);
  }
  elapsed = 0;
  playing = true;
}

}  // namespace packages::tween::detail
