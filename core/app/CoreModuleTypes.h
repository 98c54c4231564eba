#pragma once

namespace engine {
class TypeRegistry;
}

namespace Corvane::Core {
/// Registers the service interfaces, the default modules, their configurations, the boot configuration, the
/// manifests and the loading screen, so that module links, manifests and templates can name them. Call it after
/// `CoreTypes`.
class CoreModuleTypes {
 public:
  static void Register(engine::TypeRegistry& registry);

  /// Registers a module class under `name` with its base, the interfaces it implements, its module attributes
  /// and its constructors.
  template <class T, class Base, class... Interfaces>
  static void RegisterModule(engine::TypeRegistry& registry, const char* name);
};
}  // namespace Corvane::Core

#include "core/manifest/ModuleConstructors.h"
#include "core/modules/ModuleRegistration.h"
#include "engine/assets/TypeRegistry.h"

namespace Corvane::Core {
template <class T, class Base, class... Interfaces>
void CoreModuleTypes::RegisterModule(engine::TypeRegistry& registry, const char* name) {
  auto builder = registry.Register<T>(name);
  builder.template Base<Base>();
  builder.template Implements<Interfaces...>();
  builder.With(ModuleAttributes::Of<T>());
  builder.With(ModuleConstructors::Of<T>());
}
}  // namespace Corvane::Core
