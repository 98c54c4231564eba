/*
 * Lays out tweens and callbacks on the timeline of a SequenceState, turning seconds into ticks on
 * the way in. Calls that add at the end read the current duration, so the order of the building
 * calls decides the layout. Once the state is killed the calls do nothing; once it has started the
 * state refuses additions, and a refused tween leaves a warning in the log.
 */
#include "packages/tween/Sequence.h"

#include "engine/diagnostics/Log.h"
#include "packages/tween/SequenceState.h"

namespace packages::tween {

using engine::SecondsToTicks;

namespace {

detail::SequenceState* AsSequence(detail::TweenState* state) { return static_cast<detail::SequenceState*>(state); }

engine::Ticks AtLeastZero(float seconds) { return seconds > 0.0f ? SecondsToTicks(seconds) : 0; }

}  // namespace

bool Sequence::Add(engine::Ticks at, const Tween& tween) {
  auto* self = Live();
  if (!self) return false;
  if (!AsSequence(self)->Insert(at, tween.state_)) {
    engine::Log::Warning(
        "A tween was not added to a sequence: the sequence has started, or the tween is killed, "
        "started, nested elsewhere or looping forever");
    return false;
  }
  return true;
}

Sequence& Sequence::Append(const Tween& tween) {
  if (auto* self = Live()) Add(self->duration, tween);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  // LastStart leaves out the earlier tween's own delay: after a tween placed at 2 s with a 0.5 s
  // delay, the joined one is placed at 2 s, not 2.5 s.
  if (auto* self = Live()) Add(AsSequence(self)->LastStart(), tween);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  Add(AtLeastZero(atSeconds), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* self = Live()) AsSequence(self)->ExtendTo(self->duration + AtLeastZero(seconds));
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
  if (auto* self = Live()) AsSequence(self)->InsertCallback(self->duration, std::move(callback));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
  if (auto* self = Live()) AsSequence(self)->InsertCallback(AtLeastZero(atSeconds), std::move(callback));
  return *this;
}

}  // namespace packages::tween
