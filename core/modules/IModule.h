#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <vector>

namespace Corvane::Core {
class IApp;
class ModuleLink;

/// The contract of every service module. Service interfaces extend it virtually, so that a module class that
/// derives from a module base and from its service interface holds one IModule. Main thread only.
class IModule {
 public:
  virtual ~IModule() = default;

  /// Starts the module's initialisation once; later calls return the same promise.
  virtual Ref<IPromise<>> Init() = 0;
  /// Releases what the module holds when the application unloads.
  virtual void Unload() = 0;
  /// The links of the modules this one waits for, in declared order (an empty link for an interface the
  /// application has no link for).
  virtual std::vector<ModuleLink> GetDependencies() = 0;
  /// Called once by the application right after the module is made, before it is registered.
  virtual void SetUp(IApp* app) = 0;
};
}  // namespace Corvane::Core
