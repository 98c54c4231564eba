#pragma once

#include "core/app/TypeName.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

#include <typeindex>
#include <typeinfo>

namespace Corvane::Core {
class IModule;
class ModuleLink;
class IBoot;
class ISerializator;
class IResourcesManager;
class ILocalizationManager;
class IServerTime;
class INetworkManager;
class ICoroutineManager;
class ITimer;
class IWindowsManager;

/// The running application as modules see it: the core services, module creation and lookup. Modules are owned
/// by the application until it unloads; the pointers it hands out stay valid until then. Main thread only.
class IApp {
 public:
  virtual ~IApp() = default;

  /// The application's init promise: resolved once every module of the factory has settled.
  virtual Ref<IPromise<>> Ready() = 0;
  /// The boot component that created the application.
  virtual IBoot* Boot() = 0;

  // The core services; each is looked up once, then cached. Null (with an error logged) while not registered.
  virtual ISerializator* Serializator() = 0;
  virtual IResourcesManager* ResourcesManager() = 0;
  virtual ILocalizationManager* Local() = 0;
  virtual IServerTime* ServerTime() = 0;
  virtual INetworkManager* Net() = 0;
  virtual ICoroutineManager* Coroutine() = 0;
  virtual ITimer* Timer() = 0;
  virtual IWindowsManager* WindowsManager() = 0;

  /// Creates, sets up and registers the module of a link, waits for its dependencies and initialises it. The
  /// promise resolves with the module (also when a registered dependency had failed) and rejects when the link
  /// is empty, the module cannot be made, or its own initialisation fails. A module already registered for the
  /// link is not made again: the promise follows its initialisation.
  virtual Ref<IPromise<IModule*>> CreateModule(const ModuleLink& link) = 0;

  /// The registered module made from a link with the same implementation and interface, or null.
  virtual IModule* FindModule(const ModuleLink& link) = 0;
  /// The first registered module, in registration order, for which `isWanted` holds, or null.
  virtual IModule* FindModule(bool (*isWanted)(IModule*)) = 0;

  /// The factory's first link whose interface is `type`; an empty link (and a warning) when there is none.
  virtual ModuleLink GetModuleLink(std::type_index type) = 0;

  template <class T>
  ModuleLink GetModuleLink();

  /// The module registered for `link` as a `T`; null when none is. A module that is not a `T` is an error
  /// (std::bad_cast).
  template <class T>
  T* GetModule(const ModuleLink& link) {
    IModule* module = FindModule(link);
    if (module == nullptr) return nullptr;
    T* typed = dynamic_cast<T*>(module);
    if (typed == nullptr) throw std::bad_cast();
    return typed;
  }

  /// The first registered module that is a `T` (its class, a base or an interface of it), or null. Silent.
  template <class T>
  T* GetModule() {
    return dynamic_cast<T*>(FindModule(&IsA<T>));
  }

  /// `cache` when it is set; else the first registered `T`, stored into `cache`. With none, logs that the module
  /// is not ready yet (on every call) and leaves `cache` empty.
  template <class T>
  T* GetCachedModule(T*& cache) {
    if (cache != nullptr) return cache;
    cache = GetModule<T>();
    if (cache == nullptr) OnModuleNotReady(ShortTypeName<T>());
    return cache;
  }

 protected:
  /// Reports a lookup of a core service that is not registered; `typeName` is the interface's short name.
  virtual void OnModuleNotReady(const std::string& typeName) = 0;

 private:
  template <class T>
  static bool IsA(IModule* module) {
    return dynamic_cast<T*>(module) != nullptr;
  }
};
}  // namespace Corvane::Core
