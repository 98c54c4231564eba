#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/common/GameTypes.h"
#include "app/common/RewardsServices.h"
#include "core/dispatcher/Dispatcher.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/Zentavo.h"
#include "support/EngineFixture.h"

namespace app_testing {

/// A headless engine with the game's types and its shipped assets, a player store of its own in a throwaway folder,
/// and the rewards services against the embedded backend over HTTP on loopback. The player accepted the privacy
/// policy at an earlier start, so the login does not wait for the consent window.
class EmbeddedSdkFixture : public testing_support::EngineFixture {
 protected:
  /// Starts it all; `seedFile` is the seed the embedded backend applies (none when empty).
  void Start(const std::filesystem::path& seedFile = {}) {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::string pattern = "/tmp/leaprun-sdk-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    prefs = std::make_unique<engine::KeyValueStore>(folder / "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    engine::PlayerPrefs::SetInt("privacy_policy_accepted", 1);
    RewardsServices::Options options;
    options.databaseFile = folder / "backend.db";
    options.seedFile = seedFile;
    services = RewardsServices::Start(options);
  }

  void TearDown() override {
    ZentavoSDK::Zentavo::ResetForTests();
    ZentavoSDK::Lottery::Lottery::ResetForTests();
    services.reset();
    EngineFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    if (!folder.empty()) std::filesystem::remove_all(folder, error);
  }

  /// Runs frames, letting the backend's answers arrive, until `done` holds (at most ten seconds).
  template <class Done>
  void RunUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  engine::TypeRegistry registry;
  std::filesystem::path folder;
  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<RewardsServices> services;
};

}  // namespace app_testing
