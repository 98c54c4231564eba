#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Animator;
class ParticleSystem;
class VideoPlayer;

/// Moves the animators, particle systems and video players of the current engine once per frame, in the animation
/// phase, each kind in creation order; only active and enabled ones move. It lives on a persistent object of its
/// own, made the first time a component registers in each engine run.
class AnimationSystem : public Behaviour {
  ENGINE_TYPE(AnimationSystem)

  static AnimationSystem& Instance();

  void Register(Animator* animator);
  void Register(ParticleSystem* particles);
  void Register(VideoPlayer* player);

  /// This frame's work; the engine calls it.
  void Step();

  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<ObjectRef<Animator>> animators_;
  std::vector<ObjectRef<ParticleSystem>> particles_;
  std::vector<ObjectRef<VideoPlayer>> players_;
  FrameHookToken hook_;
  bool hooked_ = false;
};

}  // namespace engine
