#pragma once

#include <optional>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Corvane::Core {
/// A list of service interfaces, for the `DependsOnModules` and `UsesModule` declarations of a module class.
template <class... Interfaces>
struct ModuleList {
  static std::vector<std::type_index> Types() { return {std::type_index(typeid(Interfaces))...}; }
};

/// What a module class declares about itself, read from static members of the class:
///
///   class LocalizationManager : public Module, public ILocalizationManager
///   {
///   public:
///       using DependsOnModules = ModuleList<INetworkManager, ISerializator>; // waited for before Init
///       using UsesModule = ModuleList<IAnalyticsManager>;                  // used, not waited for
///       using Configurable = LocalizationConfig;                           // receives its link's config
///       static constexpr bool defaultModule = true;                        // the interface's default
///       static constexpr bool disallowCustomModuleBehaviours = true;
///   };
///
/// A class that declares none of one kind has its nearest base's declaration (ordinary member lookup). The
/// type registry keeps the record read at registration (`WithModuleAttributes`), so that it can be asked by type.
struct ModuleAttributes {
  std::vector<std::type_index> dependsOnModules;
  std::vector<std::type_index> usesModule;
  std::optional<std::type_index> configurable;
  bool defaultModule = false;
  bool disallowCustomModuleBehaviours = false;

  template <class T>
  static ModuleAttributes Of() {
    ModuleAttributes attributes;
    if constexpr (requires { T::DependsOnModules::Types(); })
      attributes.dependsOnModules = T::DependsOnModules::Types();
    if constexpr (requires { T::UsesModule::Types(); }) attributes.usesModule = T::UsesModule::Types();
    if constexpr (requires { typename T::Configurable; })
      attributes.configurable = std::type_index(typeid(typename T::Configurable));
    if constexpr (requires { T::defaultModule; }) attributes.defaultModule = T::defaultModule;
    if constexpr (requires { T::disallowCustomModuleBehaviours; })
      attributes.disallowCustomModuleBehaviours = T::disallowCustomModuleBehaviours;
    return attributes;
  }
};

/// The module group a service interface belongs to (`static constexpr std::string_view moduleGroup` on the
/// interface); tooling reads it, nothing at run time.
struct ModuleGroups {
  static constexpr std::string_view Core = "Core Modules";
  static constexpr std::string_view Custom = "Custom Modules";
};
}  // namespace Corvane::Core
