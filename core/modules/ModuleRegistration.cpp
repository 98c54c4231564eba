/*
 * Goes from the current registry to the type's entry and from there to its attributes trait,
 * stopping at the first null.
 */
#include "core/modules/ModuleRegistration.h"

namespace Corvane::Core {
const ModuleAttributes* FindModuleAttributes(std::type_index type) {
  engine::TypeRegistry* registry = engine::TypeRegistry::CurrentOrNull();
  if (registry == nullptr) return nullptr;
  const engine::TypeRegistry::Entry* entry = registry->Find(type);
  if (entry == nullptr) return nullptr;
  return registry->FindTrait<ModuleAttributes>(*entry);
}
}  // namespace Corvane::Core
