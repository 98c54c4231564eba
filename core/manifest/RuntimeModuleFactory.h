#pragma once

#include "core/links/ModuleConfigLink.h"
#include "core/manifest/IModuleFactory.h"
#include "core/modules/ModuleLink.h"
#include "engine/assets/TypeRegistry.h"

#include <memory>
#include <typeindex>
#include <vector>

namespace Corvane::Core {
/// Makes modules by type from the classes of the current type registry, walked in registration order. A
/// component module becomes a component on a new persistent scene object named after its class; a plain module
/// is constructed, with its link's configuration when its class is `Configurable`.
class RuntimeModuleFactory : public IModuleFactory {
 public:
  using TypeEntry = engine::TypeRegistry::Entry;

  /// The module of the link's implementation class; without one, any implementation of its interface.
  std::shared_ptr<IModule> CreateModule(const ModuleLink& link) override;
  /// Any implementation of the interface, without a configuration.
  std::shared_ptr<IModule> CreateModule(std::type_index interfaceType) override;
  /// No links: the runtime factory names no modules of its own.
  std::vector<ModuleLink> GetModuleLinks() override { return {}; }

  /// The first component implementation (configured when its class is `Configurable`), else the first plain
  /// implementation that constructs.
  virtual std::shared_ptr<IModule> CreateAnyImplementation(std::type_index interfaceType,
                                                           const ModuleConfigLink* configLink);
  /// The module made from the first registered component class that implements the interface, or null.
  virtual std::shared_ptr<IModule> FindBehaviourImplementation(std::type_index interfaceType);
  /// The first registered plain class implementing the interface that constructs into a module, or null;
  /// failures are passed over silently.
  virtual std::shared_ptr<IModule> FindPureImplementation(std::type_index interfaceType,
                                                          const ModuleConfigLink* configLink);

  /// The class is given and declares (or inherits) `Configurable`.
  static bool IsConfigurable(const TypeEntry* moduleType);
  /// The first registered class implementing the interface that is marked `DefaultModule`, or null.
  static const TypeEntry* FindDefaultModuleImplementation(std::type_index moduleInterface);

 private:
  std::shared_ptr<IModule> CreateByType(const TypeEntry& moduleType, const ModuleConfigLink* configLink,
                                        bool logFailures);
};
}  // namespace Corvane::Core
