/*
 * Forwards the calls on a handle to the shared TweenState behind it. Setters and controls go
 * through Live, which gives null for an empty handle or a killed tween, so they then do nothing;
 * the queries on duration, elapsed time and completion read the state even after the kill. Delay
 * and loops are fixed once the tween has started, since the play position rests on them.
 */
#include "packages/tween/Tween.h"

#include <utility>

#include "packages/tween/TweenState.h"

namespace packages::tween {

using engine::SecondsToTicks;
using engine::TicksToSeconds;

detail::TweenState* Tween::Live() const { return state_ && !state_->killed ? state_.get() : nullptr; }

Tween& Tween::SetEase(Ease ease, float overshoot) {
  if (auto* s = Live()) {
    s->ease = ease == Ease::Unset ? Ease::OutQuad : ease;
    // EasedProgress prefers a curve over the named ease, so a curve set earlier must be cleared
    // for this ease to take effect.
    s->easeCurve.reset();
    s->overshoot = overshoot;
  }
  return *this;
}

Tween& Tween::SetEase(const engine::AnimationCurve& curve) {
  if (auto* s = Live()) s->easeCurve = curve;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (auto* s = Live(); s && !s->started) s->delay = seconds > 0.0f ? SecondsToTicks(seconds) : 0;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* s = Live(); s && !s->started) {
    // A negative count is stored as -1 and 0 as 1, so 0 loops still plays once.
    s->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  if (auto* s = Live()) s->autoKill = autoKill;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  if (auto* s = Live()) s->unscaled = unscaledTime;
  return *this;
}

Tween& Tween::SetLink(engine::Object* object) {
  if (auto* s = Live()) {
    s->link = object;
    // The flag remembers that a link was set, so Orphaned can tell a destroyed object from no link
    // at all.
    s->linked = object != nullptr;
  }
  return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
  if (auto* s = Live()) s->onStart = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  if (auto* s = Live()) s->onUpdate = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> callback) {
  if (auto* s = Live()) s->onStepComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  if (auto* s = Live()) s->onComplete = std::move(callback);
  return *this;
}

Tween& Tween::OnKill(std::function<void()> callback) {
  if (auto* s = Live()) s->onKill = std::move(callback);
  return *this;
}

void Tween::Pause() {
  if (auto* s = Live()) s->playing = false;
}

void Tween::Play() {
  if (auto* s = Live()) s->playing = true;
}

void Tween::Restart() {
  if (auto* s = Live(); s && !s->nested) s->Rewind();
}

void Tween::Complete() {
  if (auto* s = Live(); s && !s->nested) s->CompleteNow();
}

void Tween::Kill(bool complete) {
  auto* s = Live();
  if (!s) return;
  if (complete && !s->nested) s->CompleteNow();
  // Completion may already have killed the tween through autoKill; the state's Kill then returns
  // at once, so onKill is raised a single time.
  if (state_) state_->Kill();
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
  auto* s = Live();
  return s && s->playing && !s->complete;
}

bool Tween::IsComplete() const { return state_ && state_->complete; }

float Tween::Duration(bool includeLoops) const {
  if (!state_) return 0.0f;
  if (!includeLoops) return static_cast<float>(TicksToSeconds(state_->duration));
  engine::Ticks total = state_->TotalDuration();
  return total < 0 ? -1.0f : static_cast<float>(TicksToSeconds(total));
}

float Tween::Elapsed(bool includeLoops) const {
  if (!state_) return 0.0f;
  if (includeLoops || state_->duration <= 0) return static_cast<float>(TicksToSeconds(state_->elapsed));
  if (state_->complete) return static_cast<float>(TicksToSeconds(state_->duration));
  // With a duration of 60 ticks, 150 elapsed gives 30 in the current loop. At the end of three
  // loops the remainder of 180 would be 0, hence the full duration returned above for a complete
  // tween.
  return static_cast<float>(TicksToSeconds(state_->elapsed % state_->duration));
}

int Tween::CompletedLoops() const { return state_ ? state_->completedLoops : 0; }

}  // namespace packages::tween
