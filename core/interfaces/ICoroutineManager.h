#pragma once

#include "core/modules/IModule.h"
#include "core/modules/ModuleAttributes.h"
#include "engine/core/Routine.h"

namespace Corvane::Core {
/// Runs routines for code that has no scene component of its own.
class ICoroutineManager : public virtual IModule {
 public:
  static constexpr std::string_view moduleGroup = ModuleGroups::Core;

  /// Starts the routine (its first step runs at once) and returns its handle.
  virtual engine::RoutineHandle Begin(engine::Routine routine) = 0;
  /// Starts the routine and stores its handle in `handle`; a routine whose handle it held keeps running.
  virtual void Begin(engine::Routine routine, engine::RoutineHandle& handle) = 0;
  /// Stops the routine whose handle `handle` holds and clears it; an empty handle does nothing.
  virtual void Stop(engine::RoutineHandle& handle) = 0;
};
}  // namespace Corvane::Core
