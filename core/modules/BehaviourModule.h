#pragma once

#include "core/links/ModuleConfigLink.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/modules/ModuleConfig.h"
#include "core/promises/Promise.h"
#include "engine/core/Behaviour.h"

#include <memory>
#include <vector>

namespace Corvane::Core {
/// Base of modules that are engine components (on a persistent scene object the factory makes). The same life
/// as Module, without the logging helpers; unloading destroys the module's object. Main thread only.
class BehaviourModule : public engine::Behaviour, public virtual IModule {
 public:
  ~BehaviourModule() override = default;

  /// Stores the application, then calls OnSetUp.
  void SetUp(IApp* app) final;
  /// The stored init promise, or a new one from GetInitPromise() (with OnInit subscribed to its resolution;
  /// it is not called once the component is destroyed).
  Ref<IPromise<>> Init() final;
  /// Destroys the module's object.
  void Unload() override;
  /// The application's links of the interfaces the class declares in `DependsOnModules`, in declared order.
  std::vector<ModuleLink> GetDependencies() override;

  Ref<IPromise<>> InitPromise() const { return initPromise; }
  bool Initialized() const;

  void SetConfig(ModuleConfigLink link) { configLink = std::move(link); }

  /// The linked configuration as a `T`; null without a link, when it loads nothing, or when it is of
  /// another class.
  template <class T>
  std::shared_ptr<T> GetModuleConfig() const {
    if (configLink.Path == Link::NullPath) return nullptr;
    return std::dynamic_pointer_cast<T>(configLink.Value());
  }

 protected:
  BehaviourModule() = default;

  virtual void OnSetUp(IApp* /*app*/) {}
  virtual void OnInit() {}
  /// The promise of the module's own initialisation; an already resolved one by default.
  virtual Ref<Promise<>> GetInitPromise();

  IApp* App() const { return app; }

 private:
  Ref<Promise<>> initPromise;
  IApp* app = nullptr;
  ModuleConfigLink configLink;
};
}  // namespace Corvane::Core
