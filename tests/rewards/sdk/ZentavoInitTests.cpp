#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZentavoFixture.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "rewards/facade/ZentavoFacade.h"
#include "rewards/sdk/ZentavoApp.h"
#include "rewards/sdk/ZentavoBootstrap.h"

namespace rewards_tests {
namespace {

using Corvane::Core::Promise;
using ZentavoSDK::Zentavo;
using ZentavoSDK::ZentavoApp;

class ZentavoInitTest : public ZentavoFixture {
 protected:
  /// A success callback that writes `name` and whether the SDK said it was initialised then.
  Zentavo::SuccessCallback Success(const std::string& name) {
    return [this, name] { journal.push_back(name + (Zentavo::Initialized() ? " ready" : " booting")); };
  }
  Zentavo::ErrorCallback Failure(const std::string& name) {
    return [this, name](const std::exception& error) { journal.push_back(name + " failed: " + error.what()); };
  }

  std::vector<std::string> journal;
};

// The three states: the first call boots, callers during the boot are queued and told first (while the SDK still
// reads as not initialised), the first caller last, and callers once ready are answered inside the call.
TEST_F(ZentavoInitTest, CallersDuringTheBootAreQueuedAndToldBeforeTheFirstCaller) {
  FakeAuth::holdInit = true;
  Zentavo::Init(Success("first"), Failure("first"));
  ASSERT_NE(FakeAuth::Get(), nullptr);
  EXPECT_FALSE(Zentavo::Initialized());
  EXPECT_EQ(engine::Application::TargetFrameRate(), 90);
  EXPECT_EQ(engine::Application::SleepTimeout(), engine::Platform::NeverSleep);
  engine::Application::SetTargetFrameRate(30);

  Zentavo::Init(Success("second"), Failure("second"));
  Zentavo::Init();
  // A queued caller that starts the SDK again from its callback is answered once the SDK is ready.
  Zentavo::Init([this] {
    journal.push_back("third");
    Zentavo::Init(Success("nested"));
  });
  std::vector<bool> connected;
  Zentavo::Connected().OnValueChanged().Subscribe([&connected](const bool& value) { connected.push_back(value); });
  EXPECT_FALSE(Zentavo::Connected().Value());
  EXPECT_TRUE(journal.empty());

  FakeAuth::Get()->connected.SetValueWithoutNotify(true);
  FakeAuth::Get()->init->Resolve();
  EXPECT_EQ(journal, (std::vector<std::string>{"second booting", "third", "first ready", "nested ready"}));
  EXPECT_TRUE(Zentavo::Initialized());
  EXPECT_EQ(connected, (std::vector<bool>{true})) << "copied once from the login module";
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30) << "only a boot sets the frame rate";

  journal.clear();
  Zentavo::Init(Success("later"), Failure("later"));
  Zentavo::Init();
  EXPECT_EQ(journal, (std::vector<std::string>{"later ready"}));

  FakeAuth::Get()->connected.SetValue(false);
  EXPECT_FALSE(Zentavo::Connected().Value()) << "follows the login module";
  EXPECT_EQ(connected, (std::vector<bool>{true, false}));
}

// A boot that cannot run the SDK tells every waiting caller, queued ones first, and leaves the SDK not started: a
// later call boots again.
TEST_F(ZentavoInitTest, AFailedBootCallsEveryErrorCallbackAndALaterCallBootsAgain) {
  struct Case {
    const char* name;
    std::set<std::string> without;
    bool noManifest;
    std::string error;
  };
  const std::vector<Case> cases{
      {"no manifest", {}, true, "Setup is invalid."},
      {"no progress tracker", {"progress"}, false, "Zentavo cannot run without its progress tracker"},
      {"no login module", {"auth"}, false, "Zentavo cannot run without its login module"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    journal.clear();
    WriteManifest(c.without);
    if (c.noManifest) std::filesystem::remove(assets / "Configs/ModuleManifest.json");
    FakeAuth::holdInit = !c.without.contains("auth") && !c.noManifest;
    Zentavo::Init(Success("first"), Failure("first"));
    if (FakeAuth::holdInit) {
      Zentavo::Init(Success("queued"), Failure("queued"));
      FakeAuth::Get()->init->Resolve();
    }
    std::vector<std::string> expected;
    if (FakeAuth::holdInit) expected.push_back("queued failed: " + c.error);
    expected.push_back("first failed: " + c.error);
    EXPECT_EQ(journal, expected);
    EXPECT_FALSE(Zentavo::Initialized());
    EXPECT_FALSE(Zentavo::Connected().Value());

    journal.clear();
    FakeAuth::holdInit = false;
    WriteManifest();
    Zentavo::Init(Success("again"), Failure("again"));
    EXPECT_EQ(journal, (std::vector<std::string>{"again ready"}));
    Zentavo::ResetForTests();
  }
}

// A caller that tries again from its error callback starts the next boot on the next frame, once the failed
// application has finished telling its callers.
TEST_F(ZentavoInitTest, ARetryFromTheErrorCallbackBootsOnTheNextFrame) {
  WriteManifest({"progress"});
  Zentavo::Init(Success("first"), [this](const std::exception&) {
    journal.push_back("first failed");
    WriteManifest();
    Zentavo::Init(Success("retry"), Failure("retry"));
  });
  EXPECT_EQ(journal, (std::vector<std::string>{"first failed"}));
  Step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first failed", "retry ready"}));
}

// The game quits while the SDK boots (its login still on the way): every waiting caller is told why, queued ones
// first, the SDK reads as not started, and the boot leaves no promise behind.
TEST_F(ZentavoInitTest, QuittingDuringTheBootTellsEveryCallerAndLeavesNoPromiseBehind) {
  using Corvane::Core::IModule;
  const auto held = [] {
    return std::pair{Promise<>::ConstructedCount() - Promise<>::PooledCount(),
                     Promise<IModule*>::ConstructedCount() - Promise<IModule*>::PooledCount()};
  };
  Corvane::Core::App<>::ResetForTests();
  const auto before = held();

  FakeAuth::holdInit = true;
  Zentavo::Init(Success("first"), Failure("first"));
  Zentavo::Init(Success("queued"), Failure("queued"));
  ASSERT_NE(FakeAuth::Get(), nullptr);
  ASSERT_FALSE(Zentavo::Initialized());

  Zentavo::Shutdown();
  const std::string reason = "The application was unloaded before it finished starting";
  EXPECT_EQ(journal, (std::vector<std::string>{"queued failed: " + reason, "first failed: " + reason}));
  EXPECT_FALSE(Zentavo::Initialized());
  EXPECT_FALSE(Zentavo::Connected().Value());
  EXPECT_FALSE(ZentavoApp::Exists());

  Step();  // the component modules' objects go at the end of the frame
  Corvane::Core::App<>::ResetForTests();
  EXPECT_EQ(held(), before);

  journal.clear();
  FakeAuth::holdInit = false;
  Zentavo::Init(Success("again"), Failure("again"));
  EXPECT_EQ(journal, (std::vector<std::string>{"again ready"})) << "the next start boots afresh";
}

TEST_F(ZentavoInitTest, OnceReadyTheGameFacadeReachesTheSdk) {
  EXPECT_EQ(ZentavoSDK::ZentavoFacade::Current(), nullptr);
  StartReady();
  ASSERT_NE(ZentavoSDK::ZentavoFacade::Current(), nullptr);
  ZentavoSDK::ZentavoFacade::IncrementQuest("daily_jumps", 2);
  ZentavoSDK::ZentavoFacade::SetBannerShown(true);
  EXPECT_EQ(FakeProgress::Get()->calls, (std::vector<std::string>{"IncrementQuest daily_jumps 2"}));
  EXPECT_EQ(FakeAds::Get()->bannerCalls, (std::vector<bool>{true}));
}

// Each accessor of the application reads a module the manifest lacks as null, and the lookup says which.
TEST_F(ZentavoInitTest, AModuleTheManifestLacksReadsAsNull) {
  WriteManifest({"ads", "wallet"});
  StartReady();
  ZentavoApp* app = ZentavoApp::Main();
  EXPECT_NE(app->Progress(), nullptr);
  EXPECT_EQ(app->Ads(), nullptr);
  EXPECT_EQ(app->Wallet(), nullptr);
  EXPECT_EQ(app->RateUs(), nullptr);
  EXPECT_TRUE(Logs().Contains("Cannot get module <b>IAdsManager</b>"));
  EXPECT_TRUE(Logs().Contains("Cannot get module <b>IWalletManager</b>"));
}

// The progress tracker's updates reach the facade's event, which the rewards entry point follows.
TEST_F(ZentavoInitTest, TheBootstrapShowsItsObjectOnlyWhileTheGatesPass) {
  engine::GameObject* entry = engine::GameObject::Create("RewardsEntry");
  entry->AddComponent<ZentavoSDK::ZentavoBootstrap>();
  EXPECT_TRUE(Zentavo::Initialized());
  EXPECT_TRUE(Logs().Contains("Zentavo initialized"));
  EXPECT_FALSE(entry->ActiveSelf()) << "not live";

  FakeProgress::Get()->live.SetValue(true);
  EXPECT_TRUE(entry->ActiveSelf()) << "live alone shows it, without the platform-client test";
  EXPECT_TRUE(Logs().Contains("Zentavo app is live: True"));

  int updates = 0;
  Zentavo::OnAchievementOrQuestUpdated().Subscribe([&updates] { ++updates; });
  FakeProgress::Get()->questUpdated.Raise(Corvane::SharedData::QuestData{});
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(entry->ActiveSelf()) << "the platform-client test fails";

  FakeProgress::Get()->achievementCompleted = true;
  FakeProgress::Get()->achievementUpdated.Raise(Corvane::SharedData::AchievementData{});
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(entry->ActiveSelf()) << "a completed achievement opens the gate";
}

TEST_F(ZentavoInitTest, ThePlatformClientGatePassesOnAnyOfItsFourTests) {
  struct Case {
    const char* name;
    bool installed;
    bool editor;
    int credits;
    bool achievement;
    bool open;
  };
  const std::vector<Case> cases{
      {"nothing", false, false, 0, false, false},   {"client installed", true, false, 0, false, true},
      {"editor", false, true, 0, false, true},      {"credit", false, false, 1, false, true},
      {"achievement", false, false, 0, true, true},
  };
  StartReady();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Platform().SetInstalledPackages(c.installed ? std::vector<std::string>{"com.brickly.client"}
                                                : std::vector<std::string>{});
    Platform().SetIsEditor(c.editor);
    FakeWallet::Get()->credits.SetValue(c.credits);
    FakeProgress::Get()->achievementCompleted = c.achievement;
    EXPECT_EQ(Zentavo::IsBricklyInstalled(), c.open);
  }
}

TEST_F(ZentavoInitTest, GatesReadAMissingModuleAsClosed) {
  EXPECT_FALSE(Zentavo::IsLive().Value()) << "before any start";
  EXPECT_FALSE(Zentavo::IsBricklyInstalled());
  WriteManifest({"wallet"});
  StartReady();
  FakeProgress::Get()->live.SetValue(true);
  EXPECT_TRUE(Zentavo::IsLive().Value());
  EXPECT_FALSE(Zentavo::IsBricklyInstalled()) << "no wallet, no completed achievement";
}

}  // namespace
}  // namespace rewards_tests
