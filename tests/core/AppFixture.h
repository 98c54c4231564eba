#pragma once

#include "CoreFixture.h"
#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/logging/EngineLogger.h"
#include "core/manifest/BootConfig.h"
#include "core/manifest/IModuleFactory.h"
#include "core/manifest/ModuleLinkResolver.h"
#include "core/modules/ModuleLink.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core_tests {
/// A module factory written in code: its links, in order; modules made as their links say.
class LinkFactory : public Corvane::Core::IModuleFactory {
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

/// A link naming registered classes.
inline Corvane::Core::ModuleLink MakeLink(std::string implementation, std::string interfaceName) {
  Corvane::Core::ModuleLink link;
  link.implementationType = std::move(implementation);
  link.interfaceType = std::move(interfaceName);
  return link;
}

/// The four core modules, as an application needs them to leave its core phase without warnings.
inline std::vector<Corvane::Core::ModuleLink> CoreLinks() {
  return {MakeLink("CoroutineTimer", "ITimer"), MakeLink("JsonSerializator", "ISerializator"),
          MakeLink("ServerTimeManager", "IServerTime"), MakeLink("LocalizationManager", "ILocalizationManager")};
}

/// A fresh engine with the dispatcher (unless told otherwise), a type registry of the engine's and the framework's
/// classes, a key-value store in the temporary data folder, an assets folder of its own and no application. `unloadApp`
/// runs before the engine goes, so that modules unload while their objects still exist.
class AppFixture : public CoreFixture {
 protected:
  explicit AppFixture(bool installDispatcher = true) : CoreFixture(installDispatcher) {
    engine::EngineTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    if (registry.Find("CoroutineTimer") == nullptr) Corvane::Core::CoreModuleTypes::Register(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    dataFolder = Platform().PersistentDataPath();
    store = std::make_unique<engine::KeyValueStore>(std::filesystem::path(dataFolder) / "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(store.get());
    assetsRoot = std::filesystem::path(dataFolder) / "assets";
    std::filesystem::create_directories(assetsRoot);
    engine::Resources::SetRoot(assetsRoot);
    Corvane::Core::App<>::ResetForTests();
    Corvane::Core::BootConfig::ResetForTests();
  }

  void TearDown() override {
    if (unloadApp) unloadApp();
    Corvane::Core::App<>::ResetForTests();
    Corvane::Core::BootConfig::ResetForTests();
    CoreFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
  }

  /// Writes a file under the fixture's assets folder.
  void WriteAsset(const std::string& path, std::string_view content) {
    const auto file = assetsRoot / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }

  /// Uses a folder of the source tree as the assets folder.
  void UseSourceAssets(const std::string& folder) {
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / folder);
  }

  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  std::string dataFolder;
  std::filesystem::path assetsRoot;
  LinkFactory factory;
  Corvane::Core::EngineLogger logger;
  std::function<void()> unloadApp;
};
}  // namespace core_tests
