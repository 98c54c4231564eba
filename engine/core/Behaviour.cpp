/*
 * Connects a behaviour to the current engine. Changes of the enabled flag lead to life-cycle
 * hooks, coroutines go to the engine's routines, and delayed calls are stored by owner and method
 * name with a due time in scaled ticks.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  GameObject* object = GetGameObject();
  // The flag is already stored, so on an inactive object only the flag changes and no hook runs
  // here.
  if (!object || !object->ActiveInHierarchy()) return;
  Engine& engine = Engine::Current();
  if (enabled) {
    // Inside a batch the hooks wait until the outermost batch ends.
    if (!engine.InBatch()) engine.AwakeAndEnable(this);
  } else {
    engine.DisableBehaviour(this);
  }
}

// Follows the hooks, not the flag: a behaviour enabled inside a batch still answers false until
// its OnEnable has run.
bool Behaviour::IsActiveAndEnabled() const { return enableCalled_; }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  GameObject* object = GetGameObject();
  if (!object || !object->ActiveInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the the game object '{}' is inactive!",
               object ? object->Name() : std::string());
    return {};
  }
  return Engine::Current().Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Current().Routines().Stop(handle); }

void Behaviour::StopAllCoroutines() { Engine::Current().Routines().StopAll(this); }

void Behaviour::Invoke(std::string_view name, float delaySeconds) {
  Engine& engine = Engine::Current();
  // A repeat of 0 marks a call that fires once.
  engine.Invokes().Add(this, name, engine.GetClock().scaledTicks + SecondsToTicks(delaySeconds), 0);
}

void Behaviour::InvokeRepeating(std::string_view name, float delaySeconds, float repeatSeconds) {
  const Ticks repeat = SecondsToTicks(repeatSeconds);
  // Tested after conversion, since an interval of 0 ticks would be stored as a one-time call.
  if (repeat <= 0) {
    Log::Error("Invoke repeat rate has to be larger than 0.00001F");
    return;
  }
  Engine& engine = Engine::Current();
  engine.Invokes().Add(this, name, engine.GetClock().scaledTicks + SecondsToTicks(delaySeconds), repeat);
}

void Behaviour::CancelInvoke(std::string_view name) { Engine::Current().Invokes().Cancel(this, name); }

void Behaviour::CancelInvoke() { Engine::Current().Invokes().CancelAll(this); }

bool Behaviour::IsInvoking(std::string_view name) const { return Engine::Current().Invokes().IsPending(this, name); }

bool Behaviour::IsInvoking() const { return Engine::Current().Invokes().IsPending(this); }

const InvokeTable& Behaviour::Invokables() const { return InvokeTable::Empty(); }

}  // namespace engine
