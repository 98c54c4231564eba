/*
 * Drives animators, particle systems and video players from one frame hook. Instance makes the
 * holder object on demand, Awake installs the hook, and Step then walks the three lists in a fixed
 * order with this frame's scaled and unscaled time. The lists hold ObjectRefs, so a destroyed
 * component reads as empty and is dropped after the walk.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Empty once the system is destroyed, which makes Instance build a new one.
ObjectRef<AnimationSystem> current;

template <class T>
void StepAll(std::vector<ObjectRef<T>>& list, float scaled, float unscaled) {
  // Components registered during the walk move from the next frame on.
  std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    T* component = list[i].Get();
    if (!component || !component->IsActiveAndEnabled()) continue;
    component->Advance(component->UsesUnscaledTime() ? unscaled : scaled);
  }
  // Erasing waits until the walk is over, so the indices above stay valid.
  std::erase_if(list, [](const ObjectRef<T>& ref) { return !ref; });
}
}  // namespace

AnimationSystem& AnimationSystem::Instance() {
  if (AnimationSystem* system = current.Get()) return *system;
  GameObject* holder = GameObject::Create("[Animation]");
  Object::DontDestroyOnLoad(holder);
  AnimationSystem* system = holder->AddComponent<AnimationSystem>();
  current = system;
  return *system;
}

void AnimationSystem::Awake() {
  // Guards against a second hook, which would step everything twice a frame.
  if (hooked_) return;
  hook_ = Engine::Current().AddFrameHook(FramePhase::Animation, [this] { Step(); });
  hooked_ = true;
}

void AnimationSystem::OnDestroy() {
  if (hooked_) Engine::Current().RemoveFrameHook(hook_);
  hooked_ = false;
}

void AnimationSystem::Register(Animator* animator) { animators_.emplace_back(animator); }
void AnimationSystem::Register(ParticleSystem* particles) { particles_.emplace_back(particles); }
void AnimationSystem::Register(VideoPlayer* player) { players_.emplace_back(player); }

void AnimationSystem::Step() {
  float scaled = Time::DeltaTime();
  float unscaled = Time::UnscaledDeltaTime();
  StepAll(animators_, scaled, unscaled);
  StepAll(particles_, scaled, unscaled);
  StepAll(players_, scaled, unscaled);
}

}  // namespace engine
