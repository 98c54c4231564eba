/*
 * Lends pooled particle systems out for the length of one play. `Play` builds the pool if needed,
 * takes a system, places and starts it, then schedules `Return` through the app's timer or,
 * failing that, a coroutine. Both waits use real seconds and hold the system by `ObjectRef`, which
 * is read again when the wait ends.
 */
#include "ui/effects/Effect.h"

#include "core/app/App.h"
#include "core/interfaces/ITimer.h"
#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <stdexcept>

namespace Corvane::Windows {
void Effect::Init() {
  if (pool != nullptr) return;
  // The factory captures `this`, so the pool must not outlive the component; owning it as a member
  // keeps that true.
  pool = std::make_unique<Core::Pooling::BehaviourPool<engine::ParticleSystem>>([this] { return CreateInstance(); });
  pool->WarmUp(capacity);
}

engine::ParticleSystem* Effect::CreateInstance() {
  if (fx == nullptr) throw std::runtime_error("Effect has no particle system template");
  engine::GameObject* instance = engine::Instantiate(*fx, GetTransform());
  auto* system = instance->GetComponent<engine::ParticleSystem>();
  if (system == nullptr) throw std::runtime_error("Effect template " + fx->Path() + " has no ParticleSystem");
  return system;
}

void Effect::Play(const engine::Vector3& point) {
  Init();
  engine::ParticleSystem* system = pool->Take();
  system->GetTransform()->SetPosition(point);
  system->Play();

  Core::IApp* app = Core::App<>::Core();
  Core::ITimer* timer = app != nullptr ? app->Timer() : nullptr;
  // Without the framework (a scene of its own) the wait runs on this component instead.
  if (timer == nullptr) {
    StartCoroutine(ReturnLater(system, system->Duration()));
    return;
  }
  engine::ObjectRef<Effect> self(this);
  engine::ObjectRef<engine::ParticleSystem> played(system);
  // The wait can end after the effect or the system has been destroyed, so both are looked up
  // again and a missing one ends the return quietly.
  timer->WaitForUnscaled(system->Duration())->Done([self, played] {
    if (Effect* effect = self.Get()) effect->Return(played.Get());
  });
}

engine::Routine Effect::ReturnLater(engine::ObjectRef<engine::ParticleSystem> system, float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  Return(system.Get());
}

void Effect::Return(engine::ParticleSystem* system) {
  if (system != nullptr && pool != nullptr) pool->Return(system);
}

void Effect::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("capacity", capacity);
  visitor.Field("fx", fx);
}
}  // namespace Corvane::Windows
