#pragma once

#include "core/interfaces/ICoroutineManager.h"
#include "core/modules/BehaviourModule.h"

namespace Corvane::Core {
/// Runs routines on its own persistent component, for the life of the application.
class CoroutineManager : public BehaviourModule, public ICoroutineManager {
  ENGINE_TYPE(CoroutineManager)

 public:
  static constexpr bool defaultModule = true;
  static constexpr bool disallowCustomModuleBehaviours = true;

  engine::RoutineHandle Begin(engine::Routine routine) override { return StartCoroutine(std::move(routine)); }
  void Begin(engine::Routine routine, engine::RoutineHandle& handle) override {
    handle = StartCoroutine(std::move(routine));
  }
  void Stop(engine::RoutineHandle& handle) override {
    if (!handle) return;
    StopCoroutine(handle);
    handle = {};
  }
};
}  // namespace Corvane::Core
