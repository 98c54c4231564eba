#pragma once

#include "core/modules/IModule.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace Corvane::Core {
class ModuleLink;

/// The source of an application's module links and the maker of its modules. A plain module is owned by the
/// returned handle; a component module by its scene object (the handle does not keep it alive).
class IModuleFactory {
 public:
  virtual ~IModuleFactory() = default;

  /// A module for the interface `interfaceType`, or null.
  virtual std::shared_ptr<IModule> CreateModule(std::type_index interfaceType) = 0;
  /// The module of one link, or null.
  virtual std::shared_ptr<IModule> CreateModule(const ModuleLink& link) = 0;
  /// The links of the application's modules, in order.
  virtual std::vector<ModuleLink> GetModuleLinks() = 0;

  template <class T>
  std::shared_ptr<T> CreateModule() {
    std::shared_ptr<IModule> module = CreateModule(std::type_index(typeid(T)));
    if (!module) return nullptr;
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(module);
    if (!typed) throw std::bad_cast();
    return typed;
  }
};
}  // namespace Corvane::Core
