#pragma once

#include "core/modules/ModuleAttributes.h"
#include "engine/assets/TypeRegistry.h"

#include <typeindex>

namespace Corvane::Core {
/// Attaches the module attributes a class declares (or inherits) to its registry entry, so that they can be
/// asked by type:
///
///   WithModuleAttributes(registry.Register<LocalizationManager>().Base<Module>().Implements<ILocalizationManager>());
template <class T>
engine::TypeRegistry::Builder<T>& WithModuleAttributes(engine::TypeRegistry::Builder<T>& builder) {
  return builder.With(ModuleAttributes::Of<T>());
}

template <class T>
void WithModuleAttributes(engine::TypeRegistry::Builder<T>&& builder) {
  builder.With(ModuleAttributes::Of<T>());
}

/// The attributes registered for `type` (or for its nearest registered base) in the current type registry;
/// null when there is no registry, the type is not registered, or nothing in its line carries attributes.
const ModuleAttributes* FindModuleAttributes(std::type_index type);
}  // namespace Corvane::Core
