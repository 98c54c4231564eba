#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "RoadFixture.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "packages/backend_client/Transport.h"
#include "rewards/progress/ProgressTracker.h"
#include "services/wallet/WalletManager.h"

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
// Passes calls on to the backend, except the server function it is told to hold: those wait for `Release`, so a
// test can act while such a call is on its way, whatever the machine's speed.
class HoldingTransport : public Transport {
 public:
  explicit HoldingTransport(std::unique_ptr<Transport> inner) : inner(std::move(inner)) {}

  void Send(TransportRequest request, Completion done) override {
    if (!heldFunction.empty() && request.body.find("\"" + heldFunction + "\"") != std::string::npos) {
      held.emplace_back(std::move(request), std::move(done));
      return;
    }
    inner->Send(std::move(request), std::move(done));
  }
  /// Sends every held call and holds no more.
  void Release() {
    heldFunction.clear();
    for (auto& [request, done] : held) inner->Send(std::move(request), std::move(done));
    held.clear();
  }

  std::string heldFunction;
  std::vector<std::pair<TransportRequest, Completion>> held;

 private:
  std::unique_ptr<Transport> inner;
};

class ProgressRoadTest : public app_testing::GameRoadFixture {
 protected:
  std::unique_ptr<Transport> WrapTransport(std::unique_ptr<Transport> http) override {
    auto holding = std::make_unique<HoldingTransport>(std::move(http));
    transport = holding.get();
    return holding;
  }

  void SetUp() override {
    OpenRoad("progress");
    if (HasFatalFailure()) return;
    std::ofstream(folder + "/seed.json") << engine::Json{
        {"titleData", {{"ProgressTrackerConfig", engine::Json::parse(kSettings)}}},
        {"liveVersions",
         {{"com.leaprun.game", "1.4"}}}}.dump();
    backend::EmbeddedServerOptions options;
    options.seedFile = folder + "/seed.json";
    StartGameServer(std::move(options));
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
    GameRoadFixture::TearDown();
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

  Corvane::LocalCacheManager::JsonSerializator cache;
  HoldingTransport* transport = nullptr;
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
  transport->heldFunction = "GetProgress";
  auto init = second->Init();
  UpdateUntil([&] { return !transport->held.empty(); });
  ASSERT_EQ(init->CurrentState(), PromiseState::Pending);
  second->IncrementAchievement("runner", 3);  // counted while the download is on its way
  transport->Release();
  Settle(init);
  engine::PlayerPrefs::SetCurrent(prefs.get());

  const auto [progress, target, step] = second->GetAchievementProgress("runner");
  EXPECT_EQ(progress, 7) << "the server's 4 and the 3 counted meanwhile";
  EXPECT_EQ(target, 10);
  EXPECT_EQ(step, 0);
}

}  // namespace
