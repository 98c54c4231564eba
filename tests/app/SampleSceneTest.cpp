/*
 * Drives the sample scene through its own widgets: nodes are found by path, buttons are pressed in
 * code, and results are read from active flags, label text, log lines and the SDK's progress
 * getters. Answers arrive over later frames, so an action is followed by a wait on its visible
 * effect, which is then checked again. The helpers work on the shared scene root, so a test must
 * instantiate the scene before using them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EmbeddedSdkFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "rewards/sdk/Zentavo.h"
#include "support/LayoutFaults.h"

namespace {

using ZentavoSDK::Zentavo;

// The SDK's shipped sample scene on the shipped boot configuration and manifest, against the embedded backend with
// the shipped seed, over HTTP on loopback.
class SampleSceneTest : public app_testing::EmbeddedSdkFixture {
 protected:
  // As `leaprun sample` starts it.
  void SetUp() override { Start(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "backend/seed/Seed.json"); }

  // The path starts below the scene's root, as in "Main/Quibs". The node must exist, because the
  // result of the search is dereferenced at once.
  bool On(const char* node) { return sample->GetTransform()->Find(node)->GetGameObject()->ActiveSelf(); }
  void Press(const char* node) {
    sample->GetTransform()->Find(node)->GetGameObject()->GetComponent<engine::Button>()->Press();
  }

  // Null until the test body instantiates the scene.
  engine::GameObject* sample = nullptr;
};

TEST_F(SampleSceneTest, TheSampleReachesItsMainScreenAndItsTestQuestAndAchievementExist) {
  sample = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Scenes/ZentavoSample"));
  Step();
  // Checked before the wait below, which ends with this screen hidden.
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
  // Both buttons are pressed before waiting, so the two answers may come in either order; the wait
  // ends when both are logged.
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
  // Comparing with an empty list, not just testing for emptiness, makes a failure print the faults
  // found.
  EXPECT_EQ(testing_support::LayoutFaults(*sample->GetTransform()->Find("Main")), std::vector<std::string>{});
}

}  // namespace
