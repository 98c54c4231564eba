#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/embedded/EmbeddedServer.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "rewards/progress/ProgressTracker.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"
#include "services/wallet/WalletManager.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::PromiseState;
using Corvane::ProgressTracker::ProgressTracker;
using Corvane::ProgressTracker::ProgressTrackerConfig;
using Corvane::SharedData::ProgressItemStatus;
using namespace packages::backend_client;

// The progress settings as both sides hold them: the server reads them from its title data, the game from its
// configuration. The quests' rates let the server accept a real run's progress within milliseconds, except
// "golden_run", which may gain only one step an hour: finishing it at once is a forgery.
const char* const kSettings = R"({
  "quests": [
    {"id": "daily_jumps", "targetAmount": 10, "autoStart": true, "repeatable": true, "cooldownHours": 24,
     "reward": 50, "maxProgressPerHour": 3600000000},
    {"id": "golden_run", "targetAmount": 5, "autoStart": true, "reward": 500, "maxProgressPerHour": 1}
  ],
  "achievements": [
    {"id": "runner", "allowOvershoot": true, "maxProgressPerHour": 3600000000,
     "steps": [{"reward": 5, "startAmount": 0, "targetAmount": 10}, {"reward": 15, "startAmount": 5,
                "targetAmount": 20}]}
  ]
})";

// The progress tracker's whole road: the tracker over the server-function module and the wallet, over the game's
// client, HTTP on loopback, the embedded server with the game's own functions and a real SQLite file.
class ProgressRoadTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    Corvane::Core::Dispatcher::Process();
    char pattern[] = "/tmp/leaprun-progress-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    prefs = std::make_unique<engine::KeyValueStore>(folder + "/prefs.sqlite");
    engine::PlayerPrefs::SetCurrent(prefs.get());
    std::ofstream(folder + "/seed.json") << engine::Json{
        {"titleData", {{"ProgressTrackerConfig", engine::Json::parse(kSettings)}}},
        {"liveVersions",
         {{"com.leaprun.game", "1.4"}}}}.dump();
    backend::EmbeddedServerOptions options;
    options.databaseFile = folder + "/backend.db";
    options.seedFile = folder + "/seed.json";
    server = backend::EmbeddedServer::Start(std::move(options));
    client = std::make_unique<BackendClient>(std::make_unique<HttpTransport>(HttpTransportSettings{server->BaseUrl()}));
    functions = std::make_unique<Corvane::Playfab::PlayfabCloudScriptManager>(*client);
    bool loggedIn = false;
    client->LoginWithCustomID(
        {"progress-device", "", true, std::nullopt}, [&](const LoginResult&) { loggedIn = true; }, nullptr);
    UpdateUntil([&] { return loggedIn; });
    wallet = std::make_unique<Corvane::WalletManager::WalletManager>(functions.get(), &cache);
    auto walletReady = wallet->Init();
    UpdateUntil([&] { return walletReady->CurrentState() == PromiseState::Resolved; });
  }
  void TearDown() override {
    wallet.reset();
    functions.reset();
    client.reset();
    server.reset();
    engine::PlayerPrefs::ResetForTests();
    prefs.reset();
    Corvane::Core::Dispatcher::ResetForTests();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  template <class Done>
  void UpdateUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      client->Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(done());
  }
  void Settle(const Corvane::Core::Ref<Corvane::Core::IPromise<>>& promise) {
    UpdateUntil([&] { return promise->CurrentState() != PromiseState::Pending; });
  }

  /// A tracker on this device's cache (or a device of its own), its clock in the test's hand.
  std::unique_ptr<ProgressTracker> MakeTracker(Corvane::Core::ISerializator* deviceCache, double* clock) {
    auto settings =
        std::make_shared<ProgressTrackerConfig>(engine::JsonUtility::FromJson<ProgressTrackerConfig>(kSettings));
    settings->configSyncFrequencySeconds = 0;  // the test runs each sync itself
    settings->enableDebugLog = true;
    ProgressTracker::Services services;
    services.cloudScript = functions.get();
    services.wallet = wallet.get();
    services.cache = deviceCache;
    services.realtime = [clock] { return *clock; };
    services.serverNow = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
    services.bundle = "com.leaprun.game";
    services.buildNumber = 41;
    services.appVersion = "1.4";
    return std::make_unique<ProgressTracker>(settings, services);
  }

  std::string folder;
  std::unique_ptr<engine::KeyValueStore> prefs;
  std::unique_ptr<backend::EmbeddedServer> server;
  std::unique_ptr<BackendClient> client;
  std::unique_ptr<Corvane::Playfab::PlayfabCloudScriptManager> functions;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::unique_ptr<Corvane::WalletManager::WalletManager> wallet;
};

TEST_F(ProgressRoadTest, IncrementsReachTheServerAndAClaimPaysIntoTheWallet) {
  double clock = 10;
  auto tracker = MakeTracker(&cache, &clock);
  auto init = tracker->Init();
  Settle(init);
  ASSERT_EQ(init->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(tracker->IsAppLive().Value()) << "1.4 is the live version";
  EXPECT_EQ(tracker->GetQuestStatus("daily_jumps"), ProgressItemStatus::Active);

  tracker->IncrementQuest("daily_jumps", 12);
  tracker->IncrementAchievement("runner", 4);
  EXPECT_EQ(tracker->GetQuestProgress("daily_jumps"), (std::pair<std::int32_t, std::int32_t>{10, 10}));
  clock += 5;
  Settle(tracker->SyncData());

  std::vector<std::string> claimErrors;
  tracker->OnClaimError().Subscribe(
      [&](const Corvane::Core::Error& error) { claimErrors.push_back(Corvane::Core::ErrorMessage(error)); });
  auto claim = tracker->ClaimQuestReward("daily_jumps");
  Settle(claim);
  EXPECT_EQ(claim->CurrentState(), PromiseState::Resolved);
  EXPECT_EQ(wallet->Credits().Value(), 50);
  // The paid record is the server's: claimed, and cooling down. The first reading of a claimed repeatable quest
  // clears its claim; the next meets the cooldown.
  EXPECT_EQ(tracker->GetQuestStatus("daily_jumps"), ProgressItemStatus::Active);
  EXPECT_EQ(tracker->GetQuestStatus("daily_jumps"), ProgressItemStatus::OnCooldown);
  EXPECT_GT(tracker->GetQuestCooldown("daily_jumps").count(), 23 * 3600);

  auto again = tracker->ClaimQuestReward("daily_jumps");
  Settle(again);
  EXPECT_EQ(again->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(claimErrors, std::vector<std::string>{"409"});

  // A forgery: progress the server's rate cannot have allowed yet, claimed at once.
  tracker->IncrementQuest("golden_run", 5);
  EXPECT_EQ(tracker->GetQuestStatus("golden_run"), ProgressItemStatus::Completed);
  clock += 5;
  Settle(tracker->SyncData());
  auto forged = tracker->ClaimQuestReward("golden_run");
  Settle(forged);
  EXPECT_EQ(forged->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(claimErrors.back(), "400");
  bool refreshed = false;
  wallet->Refresh()->Done([&] { refreshed = true; });
  UpdateUntil([&] { return refreshed; });
  EXPECT_EQ(wallet->Credits().Value(), 50) << "the forgery paid nothing";

  tracker->OnPaused();
  EXPECT_EQ(cache.Deserialize<Corvane::SharedData::ProgressChecksum>()->md5,
            Corvane::SharedData::ProgressChecksumOf(tracker->LocalData()));
}

TEST_F(ProgressRoadTest, ASecondDeviceDownloadsAndKeepsWhatWasCountedMeanwhile) {
  double clock = 10;
  auto first = MakeTracker(&cache, &clock);
  Settle(first->Init());
  first->IncrementAchievement("runner", 4);
  clock += 5;
  Settle(first->SyncData());

  // A fresh install on another device of the same player.
  engine::KeyValueStore otherPrefs(folder + "/other.sqlite");
  double otherClock = 10;
  Corvane::LocalCacheManager::JsonSerializator otherCache;
  engine::PlayerPrefs::SetCurrent(&otherPrefs);
  auto second = MakeTracker(&otherCache, &otherClock);
  engine::LogCapture logs;
  auto init = second->Init();
  UpdateUntil([&] { return logs.Contains("Getting progress from cloud..."); });
  ASSERT_EQ(init->CurrentState(), PromiseState::Pending);
  second->IncrementAchievement("runner", 3);  // counted while the download is on its way
  Settle(init);
  engine::PlayerPrefs::SetCurrent(prefs.get());

  const auto [progress, target, step] = second->GetAchievementProgress("runner");
  EXPECT_EQ(progress, 7) << "the server's 4 and the 3 counted meanwhile";
  EXPECT_EQ(target, 10);
  EXPECT_EQ(step, 0);
}

}  // namespace
