/*
 * Runs the ExampleGame component in a small template scene and checks which of its screens show as
 * the SDK start, the connection, the wallet and the retry logins change. A test first sets
 * holdInit or the manifest, then calls Build, which makes the scene and steps the engine. From
 * then on the fakes' events and promises drive the scene, and Screen and TextOf read it back.
 * FakeAuth::Get() is used after Build, because the start makes the module.
 */
#include <gtest/gtest.h>

#include <string>

#include "ZentavoFixture.h"
#include "core/interfaces/CloudActionResult.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace rewards_tests {
namespace {

class ExampleGameTest : public ZentavoFixture {
 protected:
  void SetUp() override {
    // The field values are paths of the children declared below, so renaming a child means
    // changing the field here and the paths given to On and TextOf.
    WriteAsset("Scenes/Sample.json", R"({"$type": "Template", "name": "Sample",
      "components": [{"type": "ExampleGame", "fields": {"loadingObject": "Loading", "mainScreen": "Main",
        "quibsAmountText": "Main/Quibs", "errorText": "Error", "retryButton": "Retry"}}],
      "children": [{"name": "Loading"}, {"name": "Main", "children": [{"name": "Quibs", "components": [{"type": "Text"}]}]},
        {"name": "Error", "components": [{"type": "Text"}]}, {"name": "Retry", "components": [{"type": "Button"}]}]})");
  }

  void Build() {
    sample = engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Scenes/Sample"));
    Step();
  }
  // The path is relative to the sample's root and must name an existing child, since the result of
  // Find is used directly.
  bool On(const std::string& node) { return sample->GetTransform()->Find(node)->GetGameObject()->ActiveSelf(); }
  std::string TextOf(const std::string& node) {
    return sample->GetTransform()->Find(node)->GetGameObject()->GetComponent<engine::Text>()->ParsedText();
  }
  /// Which of the loading screen, the main screen and the error with its retry button show.
  std::string Screen() {
    // Names come out in the order of this list, not in the order of showing: with Error and Retry
    // active the result is "Error Retry".
    std::string shown;
    for (const char* node : {"Loading", "Main", "Error", "Retry"})
      if (On(node)) shown += shown.empty() ? node : std::string(" ") + node;
    return shown;
  }

  engine::GameObject* sample = nullptr;
};

TEST_F(ExampleGameTest, TheScreensFollowTheStartAndTheConnection) {
  // Must be set before Build, because the module reads the flag when its start asks for the init
  // promise.
  FakeAuth::holdInit = true;
  Build();
  EXPECT_EQ(Screen(), "Loading") << "while the SDK starts";
  FakeAuth::Get()->connected.SetValue(true);
  FakeAuth::Get()->init->Resolve();
  EXPECT_EQ(Screen(), "Main");
  EXPECT_EQ(TextOf("Main/Quibs"), "0");
  EXPECT_TRUE(Logs().Contains("ZENTAVO: Initialized successfully!"));
  FakeWallet::Get()->credits.SetValue(12);
  EXPECT_EQ(TextOf("Main/Quibs"), "12") << "the balance follows the wallet";

  FakeAuth::Get()->connected.SetValue(false);
  EXPECT_EQ(Screen(), "Error Retry");
  EXPECT_EQ(TextOf("Error"), "Disconnected");

  sample->GetTransform()->Find("Retry")->GetGameObject()->GetComponent<engine::Button>()->Press();
  ASSERT_EQ(FakeAuth::Get()->logins.size(), 1U) << "retry logs in again";
  FakeAuth::Get()->logins[0]->Resolve(Corvane::Core::CloudActionResult::ServiceUnavailable);
  EXPECT_EQ(Screen(), "Error Retry") << "a failed login keeps the error";
  sample->GetTransform()->Find("Retry")->GetGameObject()->GetComponent<engine::Button>()->Press();
  // The connected event still holds false here, so it is the successful login that brings the main
  // screen back.
  FakeAuth::Get()->logins[1]->Resolve(Corvane::Core::CloudActionResult::Success);
  EXPECT_EQ(Screen(), "Main");
}

TEST_F(ExampleGameTest, AFailedStartShowsTheErrorWithTheRetryButton) {
  // The manifest without its auth link has to be on disk before Build starts the SDK.
  WriteManifest({"auth"});
  Build();
  EXPECT_EQ(Screen(), "Error Retry");
  EXPECT_FALSE(TextOf("Error").empty());
  EXPECT_TRUE(Logs().Contains("ZENTAVO: Intialization failed: Zentavo cannot run without its login module"));
}

}  // namespace
}  // namespace rewards_tests
