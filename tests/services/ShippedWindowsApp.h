#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/logging/EngineLogger.h"
#include "core/manifest/IModuleFactory.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/ModuleLink.h"
#include "core/promises/Promise.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/ServiceTypes.h"
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/windows/WindowsManager.h"

namespace services_tests {
/// The application of the service tests that open windows.
class ServicesWindowsApp : public Corvane::Core::App<ServicesWindowsApp> {};

/// The framework's own modules, the shipped window manager and the service modules the test adds.
class ServicesModuleFactory : public Corvane::Core::IModuleFactory {
 public:
  std::shared_ptr<Corvane::Core::IModule> CreateModule(std::type_index interfaceType) override {
    for (const auto& link : links) {
      const auto* entry = Corvane::Core::ModuleLinkResolver::InterfaceType(link);
      if (entry != nullptr && entry->Type() == interfaceType) return CreateModule(link);
    }
    return nullptr;
  }
  std::shared_ptr<Corvane::Core::IModule> CreateModule(const Corvane::Core::ModuleLink& link) override {
    return Corvane::Core::ModuleLinkResolver::CreateModule(link);
  }
  std::vector<Corvane::Core::ModuleLink> GetModuleLinks() override { return links; }

  std::vector<Corvane::Core::ModuleLink> links;
};

/// A headless engine with the shipped assets and an application of the framework's modules, the shipped window
/// manager and `Boot`'s further links. `Restart` ends the application and boots it again over the same key-value
/// store, as a new run of the app on the same device.
class ShippedWindowsApp : public testing_support::CanvasFixture {
 protected:
  ShippedWindowsApp() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Promise<>::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::ServiceTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                    "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(store.get());
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    Corvane::Core::App<>::ResetForTests();
  }

  void TearDown() override {
    ServicesWindowsApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    CanvasFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  /// Boots the application with `extra` after the window manager and returns the manager.
  Corvane::Windows::WindowsManager* Boot(std::vector<Corvane::Core::ModuleLink> extra) {
    Corvane::Core::ModuleLink windows = Link("WindowsManager", "IWindowsManager");
    windows.behaviourLink.Path = "Modules/WindowsManager";
    factory.links = {Link("CoroutineManager", "ICoroutineManager"),       Link("CoroutineTimer", "ITimer"),
                     Link("JsonSerializator", "ISerializator"),           Link("ServerTimeManager", "IServerTime"),
                     Link("LocalizationManager", "ILocalizationManager"), Link("NetworkManager", "INetworkManager"),
                     Link("ResourcesManager", "IResourcesManager"),       windows};
    factory.links.insert(factory.links.end(), extra.begin(), extra.end());
    bootLinks = std::move(extra);
    ServicesWindowsApp::Create(nullptr, &logger, &factory, false);
    Step();
    manager = dynamic_cast<Corvane::Windows::WindowsManager*>(Corvane::Core::App<>::Core()->WindowsManager());
    return manager.Get();
  }

  /// Ends the application and boots it again with the same links over the same store.
  Corvane::Windows::WindowsManager* Restart() {
    engine::PlayerPrefs::Save();
    ServicesWindowsApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    Step();
    return Boot(bootLinks);
  }

  static Corvane::Core::ModuleLink Link(std::string implementation, std::string interfaceName) {
    Corvane::Core::ModuleLink link;
    link.implementationType = std::move(implementation);
    link.interfaceType = std::move(interfaceName);
    return link;
  }

  /// Runs frames until no animation runs and the queue is empty (at most `limit` frames).
  void Settle(int limit = 600) {
    for (int frames = 0; (manager->IsShowingAnimation() || manager->QueuedActionCount() > 0) && frames < limit;
         ++frames) {
      Step();
    }
  }

  template <class T>
  T* Get() {
    return manager->GetWindow<T>();
  }

  /// The value a promise has resolved with, if it has.
  template <class R>
  static std::optional<R> ValueOf(const Corvane::Core::Ref<Corvane::Core::IPromise<R>>& promise) {
    std::optional<R> value;
    promise->Done([&value](const R& result) { value = result; });
    return value;
  }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  ServicesModuleFactory factory;
  std::vector<Corvane::Core::ModuleLink> bootLinks;
  Corvane::Core::EngineLogger logger;
  engine::ObjectRef<Corvane::Windows::WindowsManager> manager;
};
}  // namespace services_tests
