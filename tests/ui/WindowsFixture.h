#pragma once

#include "TestWindows.h"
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
#include "support/CanvasFixture.h"
#include "ui/UiTypes.h"
#include "ui/windows/WindowsManager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace ui_tests {
/// The application of the window tests.
class WindowsTestApp : public Corvane::Core::App<WindowsTestApp> {};

/// A module factory of two links: the resources module and the window manager made from a template.
class WindowsModuleFactory : public Corvane::Core::IModuleFactory {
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

/// A headless engine with a UI, the framework and an application whose window manager is made from
/// tests/ui/assets/Modules/WindowsManager (a window canvas fitted to the safe area with the top bar, a HUD canvas)
/// and loads the test windows of tests/ui/assets/Windows. The manager keeps its shipped animation settings.
class WindowsFixture : public testing_support::CanvasFixture {
 protected:
  WindowsFixture() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Promise<>::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    engine::EngineTypes::Register(registry);
    engine::CanvasTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    RegisterTestWindows();
    engine::TypeRegistry::SetCurrent(&registry);
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                    "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(store.get());
    UseAssets(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "tests/ui/assets");
    Corvane::Core::App<>::ResetForTests();
    HookLog::Reset();
  }

  void TearDown() override {
    WindowsTestApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    HookLog::Reset();
    CanvasFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  void RegisterTestWindows() {
    using Corvane::Windows::Window;
    registry.Register<MenuScreen>().Base<Window>();
    registry.Register<ShopScreen>().Base<Window>();
    registry.Register<GameScreen>().Base<Window>();
    registry.Register<InfoPopUp>().Base<Window>();
    registry.Register<ToastPopUp>().Base<Window>();
    registry.Register<HudPanel>().Base<Window>();
    registry.Register<ConfirmPopUp>().Base<Window>();
    registry.Register<NamePopUp>().Base<Window>();
    registry.Register<NoticePopUp>().Base<Window>();
    registry.Register<BrokenPopUp>().Base<Window>();
  }

  static void UseAssets(const std::filesystem::path& root) { engine::Resources::SetRoot(root); }

  /// Boots the application with the resources module and the window manager of `managerTemplate` (none: a
  /// manager without canvases or top bar) and returns the manager.
  Corvane::Windows::WindowsManager* Boot(const std::string& managerTemplate = "Modules/WindowsManager") {
    Corvane::Core::ModuleLink windows = Link("WindowsManager", "IWindowsManager");
    if (!managerTemplate.empty()) windows.behaviourLink.Path = managerTemplate;
    factory.links = {Link("CoroutineManager", "ICoroutineManager"),       Link("CoroutineTimer", "ITimer"),
                     Link("JsonSerializator", "ISerializator"),           Link("ServerTimeManager", "IServerTime"),
                     Link("LocalizationManager", "ILocalizationManager"), Link("NetworkManager", "INetworkManager"),
                     Link("ResourcesManager", "IResourcesManager"),       windows};
    factory.links.insert(factory.links.end(), extraLinks.begin(), extraLinks.end());
    WindowsTestApp::Create(nullptr, &logger, &factory, false);
    Step();
    manager = dynamic_cast<Corvane::Windows::WindowsManager*>(Corvane::Core::App<>::Core()->WindowsManager());
    return manager.Get();
  }

  static Corvane::Core::ModuleLink Link(std::string implementation, std::string interfaceName) {
    Corvane::Core::ModuleLink link;
    link.implementationType = std::move(implementation);
    link.interfaceType = std::move(interfaceName);
    return link;
  }

  /// Runs frames until no animation runs and the queue is empty (at most `limit` frames); the frames it ran.
  int Settle(int limit = 600) {
    int frames = 0;
    while ((manager->IsShowingAnimation() || manager->QueuedActionCount() > 0) && frames < limit) {
      Step();
      ++frames;
    }
    return frames;
  }

  /// The stack from bottom to top, as class names.
  std::string Stack() {
    std::vector<Corvane::Core::IWindow*> stack = manager->GetWindowStack();
    std::string text;
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      if (!text.empty()) text += " ";
      text += std::string(dynamic_cast<engine::Component*>(*it)->TypeName());
    }
    return text;
  }

  /// The windows whose IsShown is set, as class names in alphabetical order.
  std::string ShownSet() {
    std::string text;
    for (const char* name : {"ConfirmPopUp", "GameScreen", "HudPanel", "InfoPopUp", "MenuScreen", "NamePopUp",
                             "NoticePopUp", "ShopScreen", "ToastPopUp"}) {
      const engine::TypeRegistry::Entry* entry = registry.Find(name);
      auto* window = dynamic_cast<Corvane::Windows::Window*>(manager->GetWindow(entry->Type()));
      if (window != nullptr && window->IsShown()) text += text.empty() ? name : std::string(" ") + name;
    }
    return text;
  }

  template <class T>
  T* Get() {
    return manager->GetWindow<T>();
  }

  engine::TypeRegistry registry;
  /// Further modules `Boot` starts after the window manager.
  std::vector<Corvane::Core::ModuleLink> extraLinks;
  std::unique_ptr<engine::KeyValueStore> store;
  WindowsModuleFactory factory;
  Corvane::Core::EngineLogger logger;
  engine::ObjectRef<Corvane::Windows::WindowsManager> manager;
};
}  // namespace ui_tests
