#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/common/GameTypes.h"
#include "app/common/RewardsServices.h"
#include "core/dispatcher/Dispatcher.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/lottery/Lottery.h"
#include "rewards/sdk/Zentavo.h"
#include "support/EngineFixture.h"
#include "support/LayoutFaults.h"

namespace {

using ZentavoSDK::Zentavo;

// The SDK's shipped sample scene on the shipped boot configuration and manifest, against the embedded backend with
// the shipped seed, over HTTP on loopback.
class SampleSceneTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    leaprun_app::RegisterGameTypes(registry);
    engine::TypeRegistry::SetCurrent(&registry);
    engine::Resources::SetRoot(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets");
    std::string pattern = "/tmp/leaprun-sample-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    prefs = std::make_unique<engine::KeyValueStore>(folder / "prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    // As `leaprun sample` starts it: the login does not wait for the consent window.
    engine::PlayerPrefs::SetInt("privacy_policy_accepted", 1);
    RewardsServices::Options options;
    options.databaseFile = folder / "backend.db";
    options.seedFile = std::filesystem::path(LEAPRUN_SOURCE_DIR) / "backend/seed/Seed.json";
    services = RewardsServices::Start(options);
  }

  void TearDown() override {
    Zentavo::ResetForTests();
    ZentavoSDK::Lottery::Lottery::ResetForTests();
    services.reset();
    EngineFixture::TearDown();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    engine::Resources::ResetForTests();
    engine::TypeRegistry::SetCurrent(nullptr);
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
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
  bool On(const char* node) { return sample->GetTransform()->Find(node)->GetGameObject()->ActiveSelf(); }
  void Press(const char* node) {
    sample->GetTransform()->Find(node)->GetGameObject()->GetComponent<engine::Button>()->Press();
  }

  engine::TypeRegistry registry;
  std::filesystem::path folder;
  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<RewardsServices> services;
  engine::GameObject* sample = nullptr;
};

TEST_F(SampleSceneTest, TheSampleReachesItsMainScreenAndItsTestQuestAndAchievementExist) {
  sample = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Scenes/ZentavoSample"));
  Step();
  EXPECT_TRUE(On("Loading"));
  RunUntil([this] { return On("Main"); });
  ASSERT_TRUE(On("Main"));
  EXPECT_FALSE(On("Loading"));
  EXPECT_FALSE(On("Error"));
  EXPECT_TRUE(Logs().Contains("ZENTAVO: Initialized successfully!"));
  EXPECT_EQ(sample->GetTransform()->Find("Main/Quibs")->GetGameObject()->GetComponent<engine::Text>()->ParsedText(),
            "0");

  Press("Main/IncrementQuest");
  Press("Main/IncrementAchievement");
  RunUntil([this] { return Logs().Contains("Quest incremented!") && Logs().Contains("Achievement incremented!"); });
  EXPECT_TRUE(Logs().Contains("Quest incremented!"));
  EXPECT_TRUE(Logs().Contains("Achievement incremented!"));
  EXPECT_EQ(Zentavo::GetQuestProgress("test_quest"), std::make_pair(1, 3)) << "the seed's test quest";
  EXPECT_EQ(std::get<0>(Zentavo::GetAchievementProgress("test_achievement")), 1) << "the seed's test achievement";
}

TEST_F(SampleSceneTest, TheMainScreensLabelsAndButtonsKeepToTheirOwnBoxes) {
  sample = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Scenes/ZentavoSample"));
  RunUntil([this] { return On("Main"); });
  ASSERT_TRUE(On("Main"));
  Step();  // laid out with the balance written in
  EXPECT_EQ(testing_support::LayoutFaults(*sample->GetTransform()->Find("Main")), std::vector<std::string>{});
}

}  // namespace
