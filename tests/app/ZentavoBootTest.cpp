#include <gtest/gtest.h>

#include <string>

#include "EmbeddedSdkFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "rewards/sdk/Zentavo.h"
#include "rewards/sdk/ZentavoApp.h"
#include "screens/loading/LoadingPanel.h"

namespace {

using ZentavoSDK::Zentavo;
using ZentavoSDK::ZentavoApp;

// The game's own start: the shipped bridges and a loading panel start the rewards SDK from the shipped boot
// configuration and manifest, against the embedded backend over HTTP on loopback.
class ZentavoBootTest : public app_testing::EmbeddedSdkFixture {
 protected:
  void SetUp() override { Start(); }

  /// Every error and warning logged, one a line.
  std::string Complaints() {
    std::string text;
    for (const engine::LogEntry& entry : Logs().Entries()) {
      if (entry.level != engine::LogLevel::Info) text += "\n  " + entry.message;
    }
    return text;
  }
};

TEST_F(ZentavoBootTest, TheLoadingPanelBootsTheShippedSdkAgainstTheEmbeddedBackend) {
  engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Ui/Bridges"));
  engine::GameObject* loading = engine::GameObject::Create("Loading");
  loading->AddComponent<GameUI::LoadingPanel>();
  engine::ObjectRef<engine::GameObject> panel(loading);
  Step();
  EXPECT_FALSE(Zentavo::Initialized()) << "the login is on its way";

  RunUntil([] { return Zentavo::Initialized(); });
  ASSERT_TRUE(Zentavo::Initialized()) << Complaints();
  EXPECT_TRUE(Corvane::Core::App<>::Initialized());
  EXPECT_TRUE(Zentavo::Connected().Value()) << "the device logged in to the embedded backend";
  EXPECT_TRUE(Logs().Contains("Zentavo initialized"));
  EXPECT_FALSE(Logs().Contains("Zentavo initialization failed"));
  Step();
  EXPECT_FALSE(panel) << "the panel goes once the SDK is ready";

  ZentavoApp* app = ZentavoApp::Main();
  EXPECT_NE(app->Progress(), nullptr);
  EXPECT_NE(app->Auth(), nullptr);
  EXPECT_NE(app->Wallet(), nullptr);
  EXPECT_NE(app->Script(), nullptr);
  EXPECT_NE(app->CustomOfferWall(), nullptr);
  EXPECT_NE(app->CloudConfig(), nullptr);
  EXPECT_NE(app->Privacy(), nullptr);
  EXPECT_NE(app->Ads(), nullptr);
  EXPECT_NE(app->Analytics(), nullptr);
  EXPECT_NE(app->Notifications(), nullptr);
  EXPECT_NE(app->InstallReferrer(), nullptr);
  EXPECT_NE(app->RateUs(), nullptr);
  EXPECT_NE(app->AdsLogger(), nullptr);
  EXPECT_NE(app->WindowsManager(), nullptr);
  EXPECT_NE(app->OfferWallReceiver(), nullptr);
  Logs().Clear();
  EXPECT_EQ(app->OfferWall(), nullptr) << "no module of the game offers it yet";
  EXPECT_TRUE(Logs().Contains("Cannot get module <b>IOfferWall</b>"));
}

// The player quits while the SDK boots, its device login still on the way: the loading panel is told why, and the
// SDK reads as not started.
TEST_F(ZentavoBootTest, QuittingWhileTheSdkBootsTellsTheLoadingPanel) {
  engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Ui/Bridges"));
  engine::GameObject::Create("Loading")->AddComponent<GameUI::LoadingPanel>();
  Step();
  ASSERT_FALSE(Zentavo::Initialized()) << "the login is on its way";

  Zentavo::Shutdown();
  EXPECT_TRUE(
      Logs().Contains(engine::LogLevel::Error,
                      "Zentavo initialization failed: The application was unloaded before it finished starting"))
      << Complaints();
  EXPECT_FALSE(Zentavo::Initialized());
  EXPECT_FALSE(ZentavoApp::Exists());
}

}  // namespace
