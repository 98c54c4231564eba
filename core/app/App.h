#pragma once

#include "core/app/AppState.h"
#include "core/app/IApp.h"
#include "core/memory/LifetimeFlag.h"
#include "core/memory/Ref.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/TypeRegistry.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::Core {
class ILogger;
class IModuleFactory;

template <class T = void>
class App;

/// The running application's process-wide state and its module container. `App<>` holds what every
/// application shares (the state, the init promise, the running application, the actions waiting for a state)
/// and does the work; `App<T>` keeps the single instance of the product's application class T.
///
/// Start-up: the main-thread dispatcher and the filled promise pool when they are not there yet, the core modules
/// (timer, serializer, server time, localisation), then every link of the factory in order. Each module is made,
/// set up and registered, waits for its declared dependencies (a dependency not yet registered is made on the spot
/// and counts as settled either way; a cycle of any length is broken where it closes), then initialises. A module that
/// fails — by rejecting, or by throwing from its set-up or initialisation — is logged and skipped; every module
/// settles, so ModulesInitialized is always reached. Main thread only.
template <>
class App<void> : public IApp {
 public:
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  static AppState State();
  /// The application's init promise; a fresh pending one after each unload.
  static Ref<IPromise<>> InitPromise();
  /// The init promise is resolved.
  static bool Initialized();
  /// The running application, or null.
  static IApp* Core();
  /// Runs `action` at once when the state is reached or passed (its errors are not caught here), else when it
  /// is set.
  static void WaitForState(AppState state, std::function<void()> action);
  /// Counts the unloads of the process; links forget the modules they found in an earlier application.
  static std::uint64_t Generation();
  /// Forgets the state, the waiting actions and the init promise. Tests only, with no application alive.
  static void ResetForTests();

  Ref<IPromise<>> Ready() override { return InitPromise(); }
  IBoot* Boot() override { return boot; }
  ISerializator* Serializator() override;
  IResourcesManager* ResourcesManager() override;
  ILocalizationManager* Local() override;
  IServerTime* ServerTime() override;
  INetworkManager* Net() override;
  ICoroutineManager* Coroutine() override;
  ITimer* Timer() override;
  IWindowsManager* WindowsManager() override;

  Ref<IPromise<IModule*>> CreateModule(const ModuleLink& link) override;
  IModule* FindModule(const ModuleLink& link) override;
  IModule* FindModule(bool (*isWanted)(IModule*)) override;
  ModuleLink GetModuleLink(std::type_index type) override;
  using IApp::GetModuleLink;

  /// The first registered module with the link's implementation and interface: its registry init promise
  /// and the module. False (both empty) for an empty link or none registered.
  bool HasModule(const ModuleLink& link, Ref<IPromise<>>& initPromise, IModule*& module);

  /// The registered modules, in registration order.
  std::vector<IModule*> Modules() const;
  /// True when `module` is registered and its start was rejected: by its set-up, its dependencies or its own
  /// initialisation.
  bool HasFailed(const IModule* module) const;

 protected:
  /// Makes this the running application, in state Loading (no waiting action runs).
  App();
  ~App() override;

  /// Sets the state, then runs (and forgets) the actions waiting for exactly that state; an action's error
  /// goes to the engine's exception log and the next one runs.
  static void SetState(AppState state);

  /// Starts the application once; later calls return the init promise.
  Ref<IPromise<>> Init(IBoot* boot, ILogger* logger, IModuleFactory* moduleFactory, bool debugMode);
  /// Runs once every module has settled, after ModulesInitialized.
  virtual void OnInit() {}

  /// Ends a start that is still running, so that nothing waits on it for ever: no callback of this application
  /// runs from now on, and its init promise and the module promises it handed out that are still pending reject
  /// with "The application was unloaded before it finished starting". Does nothing else once the start is over.
  void AbandonStart();
  /// Unloads every registered module in registration order, then disposes every object pool.
  void UnloadModules();
  /// Ends this application's life in the process: it is no longer the running one, the init promise is
  /// replaced and links forget the modules they found.
  static void Retire(App* app);
  static void MakeCurrent(App* app);

  void OnModuleNotReady(const std::string& typeName) override;

 private:
  struct Entry;
  struct PendingInit;

  Ref<IPromise<>> InitModules();
  /// The factory's links in order with the interface each names, read once per application: the manifest does
  /// not change while it runs.
  struct LinkList {
    std::vector<ModuleLink> links;
    std::vector<const engine::TypeRegistry::Entry*> interfaces;
  };
  const LinkList& FactoryLinks();
  Entry* FindEntry(const ModuleLink& link);
  /// True when the registered module of `from` waits, directly or through other registered modules, for `to`.
  bool WaitsFor(const ModuleLink& from, const ModuleLink& to);
  void WaitForDependencies(Entry& entry, const Ref<Promise<IModule*>>& result);
  void InitializeModule(IModule* module, const ModuleLink& link, const Ref<Promise<>>& registryInit,
                        const Ref<Promise<IModule*>>& result);
  /// Follows a module's own init promise; settles `done` when it does, or when an error thrown by an earlier
  /// subscriber (the module's OnInit) keeps this subscription from running.
  void FollowInit(const Ref<IPromise<>>& init, std::function<void()> onResolved,
                  std::function<void(const Error&)> onRejected);
  void CheckPendingInits();

  template <class I>
  I* CachedCore(I*& cache) {
    return GetCachedModule<I>(cache);
  }

  ISerializator* serializator = nullptr;
  IResourcesManager* resourcesManager = nullptr;
  ILocalizationManager* localizationManager = nullptr;
  IServerTime* serverTimeManager = nullptr;
  INetworkManager* networkManager = nullptr;
  ICoroutineManager* coroutine = nullptr;
  ITimer* timer = nullptr;
  IWindowsManager* windowsManager = nullptr;

  IModuleFactory* moduleFactory = nullptr;
  IBoot* boot = nullptr;
  ILogger* logger = nullptr;
  std::vector<std::unique_ptr<Entry>> modules;
  std::optional<LinkList> factoryLinks;
  /// Interfaces whose link names a class that does not implement them, with that class (short names).
  std::map<std::string, std::string> misconfiguredLinks;
  std::vector<std::shared_ptr<PendingInit>> pendingInits;
  std::uint64_t pendingInitsHook = 0;
  bool initialializingStarted = false;
  bool debugMode = false;
  // Read by every promise callback this application subscribes: callbacks that arrive after it is gone do
  // nothing.
  LifetimeFlag alive;
};

/// The application of the product class T (which derives from `App<T>`): its single instance.
template <class T>
class App : public App<void> {
 public:
  /// The instance; std::logic_error "<T> is not created. Call <T>.Create() first!" before `Create`.
  static T* Main() {
    if (!Slot())
      throw std::logic_error(ShortTypeName<T>() + " is not created. Call " + ShortTypeName<T>() + ".Create() first!");
    return Slot().get();
  }

  /// Creates the instance and starts it; when it already exists, only returns the init promise.
  static Ref<IPromise<>> Create(IBoot* boot, ILogger* logger, IModuleFactory* moduleFactory, bool debugMode) {
    if (Slot()) return InitPromise();
    Slot().reset(new T());
    MakeCurrent(Slot().get());
    return Slot()->Init(boot, logger, moduleFactory, debugMode);
  }

  /// Unloads every module, disposes the pools and forgets the instance; the state keeps its last value. A start
  /// still running is abandoned first (see AbandonStart).
  static void Unload() {
    if (!Slot()) return;
    Slot()->AbandonStart();
    Slot()->UnloadModules();
    std::unique_ptr<T> gone = std::move(Slot());
    Retire(gone.get());
  }

  /// True while the instance exists.
  static bool Exists() { return Slot() != nullptr; }

 protected:
  App() = default;

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> main;
    return main;
  }
};
}  // namespace Corvane::Core
