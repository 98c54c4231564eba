/*
 * Keeps the play state and clock of an effect without simulating particles. Play, Pause, Stop and
 * Clear go through one helper that acts on this system alone or on the systems found from its
 * object downwards. Awake registers the system with the animation system, and Advance then moves
 * the clock, fixes the moment emission ends and stops the system once the last particle would have
 * died. The queries are worked out from that state and those times.
 */
#include "engine/anim/ParticleSystem.h"

#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& action) {
  if (!withChildren || !GetGameObject()) {
    action(*this);
    return;
  }
  for (ParticleSystem* system : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) action(*system);
}

void ParticleSystem::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("duration", duration_);
  visitor.Field("loop", loop_);
  visitor.Field("startLifetime", startLifetime_);
  visitor.Field("playOnAwake", playOnAwake_);
  visitor.Field("useUnscaledTime", unscaledTime_);
}

void ParticleSystem::Awake() { AnimationSystem::Instance().Register(this); }

void ParticleSystem::OnEnable() {
  // Starts this system alone, so a child with play-on-awake off is not started by its parent.
  if (playOnAwake_) Play(false);
}

void ParticleSystem::OnDisable() {
  state_ = State::Stopped;
  lifeLeft_ = 0.0;
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& system) {
    if (system.state_ == State::Playing) return;
    // Only a stopped system starts its clock afresh; a paused one keeps its times and so resumes
    // where it was.
    if (system.state_ == State::Stopped) {
      system.elapsed_ = 0.0;
      system.emissionEnd_ = -1.0;
      system.cleared_ = false;
    }
    system.state_ = State::Playing;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& system) {
    if (system.state_ == State::Playing) system.state_ = State::Paused;
  });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem& system) {
    if (system.state_ != State::Stopped) {
      // The particles already out live on: a full lifetime after the last emission, or what is left of it.
      double lastEmission = system.emissionEnd_ >= 0.0 ? system.emissionEnd_ : system.elapsed_;
      // With a lifetime of 5, stopping at 2 while still emitting leaves 5 seconds; if emission
      // ended at 5 and the stop comes at 7, 5 + 5 - 7 = 3 are left. A system that has not advanced
      // yet has nothing out.
      system.lifeLeft_ = system.elapsed_ > 0.0 ? lastEmission + system.startLifetime_ - system.elapsed_ : 0.0;
    }
    if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) system.lifeLeft_ = 0.0;
    system.state_ = State::Stopped;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& system) {
    system.lifeLeft_ = 0.0;
    system.cleared_ = true;
  });
}

bool ParticleSystem::IsEmitting() const {
  return state_ == State::Playing && emissionEnd_ < 0.0 && (loop_ || elapsed_ < duration_);
}

bool ParticleSystem::AliveSelf() const { return state_ != State::Stopped || lifeLeft_ > 0.0; }

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (!withChildren || !GetGameObject()) return AliveSelf();
  for (ParticleSystem* system : GetGameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
    if (system->AliveSelf()) return true;
  }
  return false;
}

float ParticleSystem::Time() const {
  // Also keeps a zero divisor away from fmod below.
  if (duration_ <= 0.0f) return 0.0f;
  double t = emissionEnd_ >= 0.0 ? emissionEnd_ : elapsed_;
  // A looping clock is not wrapped in Advance, so the cycle position is taken here: 12 seconds
  // into a 5-second loop reads 2.
  if (loop_) return static_cast<float>(std::fmod(t, static_cast<double>(duration_)));
  return static_cast<float>(std::min(t, static_cast<double>(duration_)));
}

void ParticleSystem::Advance(float deltaTime) {
  if (state_ == State::Paused) return;
  if (state_ == State::Stopped) {
    // This may run below zero; AliveSelf counts only a positive rest as alive.
    lifeLeft_ -= deltaTime;
    return;
  }
  elapsed_ += deltaTime;
  // The end is set to the duration, not to the elapsed time, so a long frame does not prolong the
  // effect: with duration 5 and lifetime 2, a step landing on 5.3 still lets it stop at 7.
  if (!loop_ && emissionEnd_ < 0.0 && elapsed_ >= duration_) emissionEnd_ = duration_;
  if (emissionEnd_ >= 0.0) {
    // A system cleared after its emission ended has nothing left to wait for.
    double particlesEnd = cleared_ ? emissionEnd_ : emissionEnd_ + startLifetime_;
    if (elapsed_ >= particlesEnd) {
      state_ = State::Stopped;
      lifeLeft_ = 0.0;
    }
  }
}

}  // namespace engine
