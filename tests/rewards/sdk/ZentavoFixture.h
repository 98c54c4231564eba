/*
 * Prepares all that the SDK needs to start in a test: registered types, a key-value store, and an
 * assets folder with a boot configuration and a manifest. The constructor builds this up and
 * TearDown takes it apart, with the static state of the app, the boot configuration and the SDK
 * reset on both sides. In between, a test may rewrite the manifest or other assets and then starts
 * the SDK, through StartReady or through a scene. The SDK makes the fakes from the manifest by
 * their registered names.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZentavoFakes.h"
#include "core/CoreTypes.h"
#include "core/app/App.h"
#include "core/app/CoreModuleTypes.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/manifest/BootConfig.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/RewardsTypes.h"
#include "rewards/sdk/Zentavo.h"
#include "support/EngineFixture.h"
#include "ui/UiTypes.h"

namespace rewards_tests {

/// The SDK over fake services: an assets folder of its own with a boot configuration and a manifest that names the
/// framework's core modules and the fakes (login, progress, ads, wallet, server functions), a key-value store, and
/// the SDK reset before and after.
class ZentavoFixture : public testing_support::EngineFixture {
 protected:
  ZentavoFixture() {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    engine::EngineTypes::Register(registry);
    Corvane::Core::CoreTypes::Register(registry);
    // One type name is looked up to tell whether the core modules are already registered, so that
    // they are not registered twice.
    if (registry.Find("CoroutineTimer") == nullptr) Corvane::Core::CoreModuleTypes::Register(registry);
    // The SDK's windows stand on the window kit's types.
    engine::CanvasTypes::Register(registry);
    Corvane::Windows::UiTypes::Register(registry);
    Corvane::RewardsTypes::Register(registry);
    using Corvane::Core::CoreModuleTypes;
    using Corvane::Core::Module;
    // The string is the name the manifest uses as implementationType, so the two must stay equal.
    // The template arguments give the fake, its module base and the interface it serves.
    CoreModuleTypes::RegisterModule<FakeAuth, Module, Corvane::Core::ICloudAuthentication>(registry, "FakeAuth");
    CoreModuleTypes::RegisterModule<FakeProgress, Module, Corvane::Core::IProgressTracker>(registry, "FakeProgress");
    CoreModuleTypes::RegisterModule<FakeAds, Module, Corvane::Core::IAdsManager>(registry, "FakeAds");
    CoreModuleTypes::RegisterModule<FakeWallet, Module, Corvane::Core::IWalletManager>(registry, "FakeWallet");
    CoreModuleTypes::RegisterModule<FakeScript, Module, Corvane::Core::ICloudScriptManager>(registry, "FakeScript");
    engine::TypeRegistry::SetCurrent(&registry);
    const std::filesystem::path data = Platform().PersistentDataPath();
    store = std::make_unique<engine::KeyValueStore>(data / "prefs.sqlite");
    // PlayerPrefs gets a bare pointer, while the fixture owns the store.
    engine::PlayerPrefs::SetCurrent(store.get());
    // Must be set before the first WriteAsset, which builds its paths from it.
    assets = data / "assets";
    std::filesystem::create_directories(assets / "Configs");
    engine::Resources::SetRoot(assets);
    Corvane::Core::App<>::ResetForTests();
    Corvane::Core::BootConfig::ResetForTests();
    ZentavoSDK::Zentavo::ResetForTests();
    FakeAuth::holdInit = false;
    // The manifest path has no extension, while WriteManifest writes the same path with .json.
    WriteAsset("Configs/BootConfig.json",
               R"({"$type": "BootConfig", "buildNumber": 3, "modulesManifest": {"Path": "Configs/ModuleManifest"}})");
    WriteManifest();
  }

  void TearDown() override {
    ZentavoSDK::Zentavo::ResetForTests();
    FakeAuth::holdInit = false;
    EngineFixture::TearDown();
    Corvane::Core::App<>::ResetForTests();
    Corvane::Core::BootConfig::ResetForTests();
    // PlayerPrefs lets go of the store before the next line destroys it.
    engine::PlayerPrefs::ResetForTests();
    store.reset();
    engine::Resources::ResetForTests();
    // The registry is a member and goes with the fixture, so the global pointer to it is cleared
    // first.
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
  }

  void WriteAsset(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((assets / path).parent_path());
    // Replaces an existing file. The stream is a temporary that closes at the end of the
    // statement, so the text is on disk when the method returns.
    std::ofstream(assets / path) << text;
  }

  /// The manifest with the core modules and every fake except the fields in `without` (a field's name).
  void WriteManifest(const std::set<std::string>& without = {}) {
    // The first string is the manifest field and also the name that without takes: {"auth"} drops
    // the FakeAuth link and keeps the rest.
    const std::vector<std::pair<std::string, std::string>> links{
        {"progress", R"({"implementationType": "FakeProgress", "interfaceType": "IProgressTracker"})"},
        {"auth", R"({"implementationType": "FakeAuth", "interfaceType": "ICloudAuthentication"})"},
        {"wallet", R"({"implementationType": "FakeWallet", "interfaceType": "IWalletManager"})"},
        {"script", R"({"implementationType": "FakeScript", "interfaceType": "ICloudScriptManager"})"},
        {"ads", R"({"implementationType": "FakeAds", "interfaceType": "IAdsManager"})"},
        {"serializator", R"({"implementationType": "JsonSerializator", "interfaceType": "ISerializator"})"},
        {"local", R"({"implementationType": "LocalizationManager", "interfaceType": "ILocalizationManager"})"},
        {"serverTime", R"({"implementationType": "ServerTimeManager", "interfaceType": "IServerTime"})"},
        {"timer", R"({"implementationType": "CoroutineTimer", "interfaceType": "ITimer"})"},
    };
    std::string text = R"({"$type": "ModuleManifest")";
    for (const auto& [field, link] : links) {
      // Each link brings its own leading comma, which fits because the $type entry stands before
      // them all. Any selection, even none, therefore gives valid JSON once the brace is added.
      if (!without.contains(field)) text += ",\n \"" + field + "\": " + link;
    }
    WriteAsset("Configs/ModuleManifest.json", text + "}");
    // The boot configuration keeps the manifest it loaded.
    Corvane::Core::BootConfig::ResetForTests();
    engine::Resources::ResetForTests();
    // The reset comes first, so the root is in place for the next load.
    engine::Resources::SetRoot(assets);
  }

  /// The pacing asset: (after refused, after watched) for the default and for `customCountries`.
  void WritePacing(int refused, int watched, const std::string& customCountries = "", int customRefused = 1,
                   int customWatched = 1) {
    // customCountries goes between the brackets as it stands, so it must be JSON text with the
    // quotes included. WritePacing(2, 3) writes an empty list, 1 and 1 for the custom pacing, and
    // 2 after a refused and 3 after a watched advert by default.
    WriteAsset("Configs/ZentavoConfig.json",
               R"({"$type": "ZentavoConfig", "customCountries": [)" + customCountries +
                   R"(], "customInterstitialsConfig": {"adFrequencyAfterRewardedAdRefused": )" +
                   std::to_string(customRefused) + R"(, "adFrequencyAfterRewardedAd": )" +
                   std::to_string(customWatched) +
                   R"(}, "defaultInterstitialsConfig": {"adFrequencyAfterRewardedAdRefused": )" +
                   std::to_string(refused) + R"(, "adFrequencyAfterRewardedAd": )" + std::to_string(watched) + "}}");
  }

  /// Starts the SDK and expects it ready at once (every fake starts at once).
  void StartReady() {
    // The callback has to run before Init returns, as the check follows directly. With holdInit
    // set the start would still be waiting and this would fail.
    bool ready = false;
    ZentavoSDK::Zentavo::Init([&ready] { ready = true; });
    ASSERT_TRUE(ready) << "the SDK did not start";
  }

  // Declared in the fixture so that it outlives the SDK, which TearDown resets before the members
  // are destroyed.
  engine::TypeRegistry registry;
  std::unique_ptr<engine::KeyValueStore> store;
  std::filesystem::path assets;
};

}  // namespace rewards_tests
