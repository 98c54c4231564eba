#pragma once

#include "core/modules/IModule.h"

#include <memory>
#include <typeindex>
#include <typeinfo>

namespace engine {
class ScriptableObject;
}

namespace Corvane::Core {
/// Configurations by type (nothing implements it).
class IConfigManager : public virtual IModule {
 public:
  /// The configuration as authored.
  virtual std::shared_ptr<engine::ScriptableObject> GetPureConfig(std::type_index configType) = 0;
  /// The configuration with its run-time overrides.
  virtual std::shared_ptr<engine::ScriptableObject> GetConfig(std::type_index configType) = 0;

  template <class T>
  std::shared_ptr<T> GetPureConfig() {
    return std::dynamic_pointer_cast<T>(GetPureConfig(std::type_index(typeid(T))));
  }
  template <class T>
  std::shared_ptr<T> GetConfig() {
    return std::dynamic_pointer_cast<T>(GetConfig(std::type_index(typeid(T))));
  }
};
}  // namespace Corvane::Core
