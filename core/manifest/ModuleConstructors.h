#pragma once

#include "core/links/ModuleConfigLink.h"
#include "core/modules/IModule.h"

#include <functional>
#include <memory>
#include <type_traits>

namespace Corvane::Core {
/// How the runtime factory constructs a plain module class: without arguments, and with its configuration link.
/// Either is empty when the class has no such constructor. Attached to the class's registry entry as a trait.
struct ModuleConstructors {
  std::function<std::shared_ptr<IModule>()> withoutArguments;
  std::function<std::shared_ptr<IModule>(const ModuleConfigLink&)> withConfig;

  template <class T>
  static ModuleConstructors Of() {
    ModuleConstructors constructors;
    if constexpr (!std::is_abstract_v<T> && std::is_convertible_v<T*, IModule*>) {
      if constexpr (std::is_default_constructible_v<T>)
        constructors.withoutArguments = [] { return std::shared_ptr<IModule>(std::make_shared<T>()); };
      if constexpr (std::is_constructible_v<T, const ModuleConfigLink&>)
        constructors.withConfig = [](const ModuleConfigLink& link) {
          return std::shared_ptr<IModule>(std::make_shared<T>(link));
        };
    }
    return constructors;
  }
};
}  // namespace Corvane::Core
