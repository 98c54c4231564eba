/*
 * Supplies do-nothing module behaviour whose promises are already resolved, so callers waiting on
 * it proceed; Init differs from InitModule by logging a warning with the runtime class name.
 */
#include "core/modules/DummyModule.h"

#include "core/app/TypeName.h"
#include "core/modules/ModuleLink.h"
#include "engine/diagnostics/Log.h"

#include <typeindex>

namespace Corvane::Core {
Ref<IPromise<>> DummyModule::Init() {
  engine::Log::Warning("Module " + ShortTypeName(std::type_index(typeid(*this))) + " not implemented!");
  return Promise<>::Resolved();
}

Ref<IPromise<>> DummyModule::InitModule() { return Promise<>::Resolved(); }

std::vector<ModuleLink> DummyModule::GetDependencies() { return {}; }
}  // namespace Corvane::Core
