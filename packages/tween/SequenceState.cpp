/*
 * Plays a list of tweens and callbacks from a single playhead. Insertion fixes the places and
 * stretches the duration before the start; afterwards the base class's MoveTo calls ApplyPosition,
 * which eases the loop position into a playhead, fires callbacks and moves the children to their
 * local times. The last playhead and loop are kept between calls to tell what was passed.
 */
#include "packages/tween/SequenceState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SafeCall.h"

namespace packages::tween::detail {

using engine::Ticks;

bool SequenceState::Insert(Ticks at, const std::shared_ptr<TweenState>& tween) {
  if (started || !tween || tween.get() == this || tween->killed || tween->started || tween->nested ||
      tween->loops < 0) {
    return false;
  }
  tween->nested = true;
  // With at 100, a delay of 20 and two loops of 50, the tween starts at 120 and the duration grows
  // to at least 220, while lastStart_ becomes 100.
  Ticks start = std::max<Ticks>(at, 0) + tween->delay;
  entries_.push_back({start, tween, {}});
  lastStart_ = std::max<Ticks>(at, 0);
  duration = std::max(duration, start + tween->TotalDuration());
  return true;
}

bool SequenceState::InsertCallback(Ticks at, std::function<void()> callback) {
  if (started || !callback) return false;
  entries_.push_back({std::max<Ticks>(at, 0), nullptr, std::move(callback)});
  duration = std::max(duration, std::max<Ticks>(at, 0));
  return true;
}

bool SequenceState::ExtendTo(Ticks end) {
  if (started) return false;
  duration = std::max(duration, end);
  return true;
}

void SequenceState::ApplyPosition(Ticks loopPosition, int loop, bool forward) {
  // The sequence's own ease bends its timeline; its children keep theirs.
  float t = duration > 0 ? static_cast<float>(static_cast<double>(loopPosition) / static_cast<double>(duration)) : 1.0f;
  if (loopType == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
  Ticks head = static_cast<Ticks>(std::llround(static_cast<double>(EasedProgress(t)) * static_cast<double>(duration)));
  if (loop != playLoop_) {
    // A restarted loop passes its callbacks again from the beginning.
    if (loopType != LoopType::Yoyo) playhead_ = -1;
    playLoop_ = loop;
  }
  Ticks previous = playhead_;
  playhead_ = head;
  bool moving = forward && head > previous;

  for (std::size_t i = 0; i < entries_.size() && !killed; ++i) {
    Entry entry = entries_[i];  // a copy: callbacks may not change the list, but keep the entry alive regardless
    if (!entry.tween) {
      // The span leaves out the previous playhead and includes the new one, so two adjoining moves
      // do not both fire a callback on their border.
      if (moving && entry.at > previous && entry.at <= head) engine::SafeCall("sequence callback", entry.callback);
      continue;
    }
    TweenState& child = *entry.tween;
    if (child.killed || (head < entry.at && !child.started)) continue;
    bool justStarted = !child.started;
    child.EnsureStarted();
    if (child.killed) continue;
    Ticks local = std::clamp<Ticks>(head - entry.at, 0, child.TotalDuration());
    // A child that just started must be moved even to 0, or its start value would not be shown and
    // a zero-length child would not complete.
    if (justStarted || local != child.elapsed) child.MoveTo(local);
  }
}

void SequenceState::OnRewind() {
  playhead_ = -1;
  playLoop_ = 0;
  // Going backwards lets the tween added first write last, so a value shared by several tweens
  // ends at the start value of that first one.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->tween && it->tween->started && !it->tween->killed) it->tween->MoveTo(0);
  }
}

}  // namespace packages::tween::detail
