#pragma once

#include "core/app/IApp.h"
#include "core/links/BehaviourModuleLink.h"
#include "core/links/ModuleConfigLink.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Corvane::Core {
class IModule;

/// The serialised description of one module: the names of its service interface and implementing class, the
/// template of a component module and the module's configuration. Two links are equal when their behaviour links,
/// interface names and implementation names are; the configuration takes no part.
class ModuleLink {
 public:
  ModuleLink() = default;
  /// A link that names only the interface.
  explicit ModuleLink(std::type_index interface);
  ModuleLink(std::type_index implementation, std::type_index interface, BehaviourModuleLink behaviour,
             ModuleConfigLink config);

  static ModuleLink Create(std::type_index interface) { return ModuleLink(interface); }
  static ModuleLink Create(std::type_index implementation, std::type_index interface, BehaviourModuleLink behaviour,
                           ModuleConfigLink config) {
    return ModuleLink(implementation, interface, std::move(behaviour), std::move(config));
  }
  template <class T>
  static ModuleLink Create() {
    return ModuleLink(std::type_index(typeid(T)));
  }
  template <class T>
  static ModuleLink Create(std::type_index implementation, BehaviourModuleLink behaviour, ModuleConfigLink config) {
    return ModuleLink(implementation, std::type_index(typeid(T)), std::move(behaviour), std::move(config));
  }

  const BehaviourModuleLink& BehaviourLink() const { return behaviourLink; }
  const ModuleConfigLink& ConfigLink() const { return configLink; }

  /// No interface, no implementation and no behaviour template: what a missing link compares equal to.
  bool IsEmpty() const;

  friend bool operator==(const ModuleLink& a, const ModuleLink& b);
  /// Equality where either side may be missing; a missing link equals an empty one.
  static bool AreEqual(const ModuleLink* a, const ModuleLink* b);
  /// hash(implementation) × -2087829359 + hash(interface) × -1521134295 + hash(behaviour link) + 1102684339,
  /// wrapping at 32 bits; an empty name hashes to 0.
  std::int32_t GetHashCode() const;

  /// The implementing class's name (namespace-qualified); may be empty.
  std::string implementationType;
  /// The service interface's name (namespace-qualified).
  std::string interfaceType;
  /// The component template of a component module; may point nowhere.
  BehaviourModuleLink behaviourLink;
  /// The module's configuration asset; may point nowhere.
  ModuleConfigLink configLink;

  ENGINE_RECORD(ModuleLink, implementationType, interfaceType, behaviourLink, configLink)

 private:
  /// The module found for this link, kept once found; not serialised.
  IModule* module = nullptr;
};

template <class T>
ModuleLink IApp::GetModuleLink() {
  return GetModuleLink(std::type_index(typeid(T)));
}
}  // namespace Corvane::Core
