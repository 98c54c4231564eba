#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

enum class ParticleSystemStopBehavior {
  /// Emission stops; the particles already out live their lifetime.
  StopEmitting,
  /// Emission stops and every particle goes at once.
  StopEmittingAndClear,
};

/// A particle effect without particles: it keeps the timing and state an effect has (playing, emitting, paused,
/// alive while particles remain) so game code can start, stop, pool and clean up effects. It emits for `Duration()`
/// seconds (forever when looping), and its particles stay alive `StartLifetime()` seconds after emission ends.
/// With play-on-awake it starts each time it becomes active; deactivating it stops and clears it.
class ParticleSystem : public Behaviour {
  ENGINE_TYPE(ParticleSystem)

  float Duration() const { return duration_; }
  void SetDuration(float seconds) { duration_ = seconds > 0.0f ? seconds : 0.0f; }
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  float StartLifetime() const { return startLifetime_; }
  void SetStartLifetime(float seconds) { startLifetime_ = seconds > 0.0f ? seconds : 0.0f; }
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool UsesUnscaledTime() const { return unscaledTime_; }
  void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  /// Starts (or resumes when paused) emitting from time 0; a playing system goes on. With `withChildren` the
  /// particle systems below it do the same.
  void Play(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  /// Removes the particles; emission goes on if playing.
  void Clear(bool withChildren = true);

  /// Playing until emission has ended and the last particle is gone (or until stopped).
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }
  bool IsStopped() const { return state_ == State::Stopped; }
  bool IsEmitting() const;
  /// Playing, or stopped with particles still out; with `withChildren` also when a child system is.
  bool IsAlive(bool withChildren = true) const;
  /// Seconds into the current emission cycle.
  float Time() const;

  /// Moves the effect on by `deltaTime`; the animation phase calls it every frame.
  void Advance(float deltaTime);

  void Describe(FieldVisitor& visitor) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing, Paused };
  template <class F>
  void ForEach(bool withChildren, F&& action);
  bool AliveSelf() const;

  float duration_ = 5.0f;
  bool loop_ = true;
  float startLifetime_ = 5.0f;
  bool playOnAwake_ = true;
  bool unscaledTime_ = false;

  State state_ = State::Stopped;
  double elapsed_ = 0.0;       ///< since Play
  double emissionEnd_ = -1.0;  ///< when a non-looping emission ended (elapsed time); -1 while emitting
  double lifeLeft_ = 0.0;      ///< stopped: seconds until the last particle dies
  bool cleared_ = false;       ///< particles removed since the emission ended
};

}  // namespace engine
