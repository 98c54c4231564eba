#pragma once

#include "core/app/App.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleLink.h"
#include "engine/assets/TypeRegistry.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Corvane::Core {
class RuntimeModuleFactory;

/// What a module link means at run time: the classes its type names stand for in the current type registry, the
/// module it makes, the module the running application holds for it, and its text form.
///
/// A type name is a class's registered name ("CoroutineTimer") or its namespace-qualified name, with "::" or "."
/// ("Corvane::Core::CoroutineTimer", "Corvane.Core.CoroutineTimer"), optionally followed by ", " and an assembly
/// part, which is accepted and not checked. A missing, malformed or unknown name resolves to nothing, silently.
class ModuleLinkResolver {
 public:
  using TypeEntry = engine::TypeRegistry::Entry;

  static const TypeEntry* ResolveType(std::string_view typeName);
  static const TypeEntry* ImplementationType(const ModuleLink& link) { return ResolveType(link.implementationType); }
  static const TypeEntry* InterfaceType(const ModuleLink& link) { return ResolveType(link.interfaceType); }
  static bool HasImplementation(const ModuleLink& link) { return ImplementationType(link) != nullptr; }
  /// True when the class `implementation` (or a registered base of it) declares `interfaceEntry`, directly or
  /// through a registered interface that extends it.
  static bool Implements(const TypeEntry& implementation, const TypeEntry& interfaceEntry);

  /// The module of the link: cloned from its template when the template loads and has a component of the
  /// interface (persistent, named like the template, with the link's configuration when the class is
  /// `Configurable` and the configuration loads, else the template's own); otherwise made by type through the
  /// shared runtime factory. Null when neither gives one. A plain module is owned by the returned handle; a
  /// component module by its scene object.
  static std::shared_ptr<IModule> CreateModule(const ModuleLink& link);
  static std::shared_ptr<IModule> CreateModule(const ModuleLink& link, const TypeEntry* interfaceEntry);

  /// The module the running application registered for the link, as a `T`; null when there is none (or no
  /// application), std::bad_cast when it is no `T`. Asked afresh each time, so a module of an unloaded
  /// application is never handed out.
  template <class T>
  static T* GetModule(const ModuleLink& link) {
    IApp* running = App<>::Core();
    IModule* found = running != nullptr ? running->FindModule(link) : nullptr;
    if (found == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(found);
    if (typed == nullptr) throw std::bad_cast();
    return typed;
  }

  /// "Interface: <short name>, Implementation: <short name>, Config: <asset name>, Behaviour: <template name>",
  /// each part only when it resolves or loads; "empty" when none does.
  static std::string ToString(const ModuleLink& link);

  /// A class's registered name without namespace; empty for null.
  static std::string ShortName(const TypeEntry* entry);
  /// The short registered name of a type, or its C++ short name when it is not registered.
  static std::string TypeName(std::type_index type);

  /// The factory every link uses to make modules by type.
  static RuntimeModuleFactory& SharedFactory();
};
}  // namespace Corvane::Core
