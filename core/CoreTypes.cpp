/*
 * Fills a type registry with the core's dispatcher, module and configuration classes, listing
 * bases ahead of the classes that name them, and then lets CoreModuleTypes add its own.
 */
#include "core/CoreTypes.h"

#include "core/app/CoreModuleTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/modules/BehaviourModule.h"
#include "core/modules/CompositeModule.h"
#include "core/modules/IModule.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleConfig.h"
#include "core/utils/SecurityConfig.h"
#include "engine/assets/TypeRegistry.h"

namespace Corvane::Core {
void CoreTypes::Register(engine::TypeRegistry& registry) {
  registry.Register<Dispatcher>();
  registry.Register<IModule>("IModule");
  registry.Register<Module>("Module").Implements<IModule>();
  registry.Register<BehaviourModule>("BehaviourModule").Implements<IModule>();
  // Declares only the direct base; the IModule relation is stated on BehaviourModule one line up.
  registry.Register<CompositeModule>("CompositeModule").Base<BehaviourModule>();
  registry.Register<ModuleConfig>();
  registry.Register<SecurityConfig>();
  CoreModuleTypes::Register(registry);
}
}  // namespace Corvane::Core
