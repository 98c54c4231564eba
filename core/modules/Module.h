#pragma once

#include "core/links/ModuleConfigLink.h"
#include "core/memory/LifetimeFlag.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleConfig.h"
#include "core/promises/Promise.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Corvane::Core {
/// Base of plain (non-component) modules. The application sets it up once, waits for the modules its class
/// declares in `DependsOnModules`, then initialises it: `Init` takes `GetInitPromise()` once, and `OnInit` runs
/// when that promise resolves (not when it rejects). Nothing here catches errors: a module reports a failed start
/// by rejecting its init promise. Main thread only.
class Module : public virtual IModule {
 public:
  ~Module() override = default;

  /// Stores the application, then calls OnSetUp.
  void SetUp(IApp* app) final;
  /// The stored init promise, or a new one from GetInitPromise() (with OnInit subscribed to its resolution; it
  /// is not called once the module is destroyed, as by a restart while the promise is pending).
  Ref<IPromise<>> Init() final;
  void Unload() override {}
  /// The application's links of the interfaces the class declares in `DependsOnModules`, in declared order.
  std::vector<ModuleLink> GetDependencies() override;

  /// The init promise, or empty before Init.
  Ref<IPromise<>> InitPromise() const { return initPromise; }
  /// Init has run and its promise is resolved.
  bool Initialized() const;

  void SetConfig(ModuleConfigLink link) { configLink = std::move(link); }

  /// The linked configuration as a `T`; null without a link, when it loads nothing, or when it is of
  /// another class.
  template <class T>
  std::shared_ptr<T> GetModuleConfig() const {
    if (configLink.Path == Link::NullPath) return nullptr;
    return std::dynamic_pointer_cast<T>(configLink.Value());
  }

  /// The `DependsOnModules` of a registered module class (or of its nearest registered base); none for an
  /// unregistered class or one that declares none.
  static std::vector<std::type_index> GetDependenciesForType(std::type_index moduleType);
  /// The same for `UsesModule`.
  static std::vector<std::type_index> GetOtherUsedModules(std::type_index moduleType);

 protected:
  Module() = default;

  /// Whether logging is on for a module without a configuration that loads.
  virtual bool EnableDebugLog() const { return false; }
  virtual void OnSetUp(IApp* /*app*/) {}
  virtual void OnInit() {}
  /// The promise of the module's own initialisation; an already resolved one by default.
  virtual Ref<Promise<>> GetInitPromise();

  /// The application, once set up.
  IApp* App() const { return app; }

  /// Write to the engine's log, warning log and error log while logging is on: the configuration's
  /// enableDebugLog when the module has a configuration that loads, else EnableDebugLog().
  void Log(std::string_view message) const;
  void LogError(std::string_view message) const;
  void LogWarning(std::string_view message) const;

 private:
  bool LogsEnabled() const;

  Ref<Promise<>> initPromise;
  IApp* app = nullptr;
  ModuleConfigLink configLink;
  // Ends with the module: the init promise may outlive it.
  LifetimeFlag alive;
};
}  // namespace Corvane::Core
