/*
 * Runs a real ProgressTracker against a held server, a recording wallet and a cache, with a clock
 * the tests move by hand. A test builds its tracker through Started or Make, lets it send
 * requests, then answers a chosen request by its index and checks promises, events and progress.
 * Since requests are addressed by position, a test that starts a further tracker clears the
 * recorded calls first. The cache outlives the trackers of a test, which is how a restart on the
 * same device is played out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "HeldServerFunctions.h"
#include "RecordingWallet.h"
#include "core/dispatcher/Dispatcher.h"
#include "core/events/StatefulEvent.h"
#include "core/promises/Error.h"
#include "core/serialization/JsonSerializator.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "rewards/progress/ProgressTracker.h"
#include "support/EngineFixture.h"

namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::PromiseState;
using Corvane::ProgressTracker::ProgressTracker;
using Corvane::ProgressTracker::ProgressTrackerConfig;
using namespace Corvane::SharedData;
using engine::Json;

using rewards_tests::HeldServerFunctions;
using rewards_tests::RecordingWallet;

class ProgressTrackerTests : public testing_support::EngineFixture {
 protected:
  // The base fixture is built first, so Platform() can already give the data path when the store
  // is created there. Each test begins with a fresh Dispatcher and one quest, daily, with target
  // 10 and reward 50.
  ProgressTrackerTests()
      : store(std::make_unique<engine::KeyValueStore>(std::filesystem::path(Platform().PersistentDataPath()) /
                                                      "prefs.sqlite")) {
    Corvane::Core::Dispatcher::ResetForTests();
    Corvane::Core::Dispatcher::Initialize();
    engine::PlayerPrefs::SetCurrent(store.get());
    settings = std::make_shared<ProgressTrackerConfig>();
    QuestConfig daily;
    daily.id = "daily";
    daily.targetAmount = 10;
    daily.reward = 50;
    settings->quests = {daily};
    settings->configSyncFrequencySeconds = 0;
  }
  // PlayerPrefs was given a raw pointer to the store, so it is reset here in the body, before the
  // members are destroyed.
  ~ProgressTrackerTests() override {
    engine::PlayerPrefs::ResetForTests();
    Corvane::Core::Dispatcher::ResetForTests();
  }

  // The tracker gets plain pointers into the fixture and a lambda over this, so it must not
  // outlive the test object. The clock lambda reads the field on each call, so raising clock lets
  // time pass without waiting; the server time stays fixed.
  std::unique_ptr<ProgressTracker> Make(std::string appVersion = "1.4") {
    ProgressTracker::Services services;
    services.cloudScript = &server;
    services.wallet = &wallet;
    services.cache = &cache;
    services.realtime = [this] { return clock; };
    services.serverNow = [] { return std::int64_t{1'766'800'000}; };
    services.bundle = "com.leaprun.game";
    services.buildNumber = 41;
    services.appVersion = std::move(appVersion);
    services.restoreHandler = restoreHandler;
    return std::make_unique<ProgressTracker>(settings, services);
  }

  /// Starts a tracker whose first sync finds no connection.
  std::unique_ptr<ProgressTracker> Started() {
    // With the version check off, the summary is the request left to answer. It must be call 0, so
    // calls of an earlier tracker have to be cleared before Started runs. Init resolves even
    // though this sync fails.
    settings->checkLiveVersion = false;
    auto tracker = Make();
    auto init = tracker->Init();
    server.Answer(0, CloudScriptResponseCode::NoInternet);
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    return tracker;
  }

  std::unique_ptr<engine::KeyValueStore> store;
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::shared_ptr<ProgressTrackerConfig> settings;
  HeldServerFunctions server;
  RecordingWallet wallet;
  Corvane::Core::IProgressRestoreHandler* restoreHandler = nullptr;
  double clock = 100;
};

// Hands over progress the game counted before the tracker existed, and notes what it was asked.
struct CountedBeforeHandler : Corvane::Core::IProgressRestoreHandler {
  // pending is how the earlier count gets back to the tracker: 2 here leaves runner at 2, and the
  // 4 below leaves daily at 4.
  void RestoreAchievements(const std::string& id, std::int32_t current, std::int32_t& pending) override {
    asked.push_back("achievement " + id + " at " + std::to_string(current));
    pending = 2;
  }
  void RestoreQuests(const std::string& id, std::int32_t current, std::int32_t& pending) override {
    asked.push_back("quest " + id + " at " + std::to_string(current));
    pending = 4;
  }
  std::vector<std::string> asked;
};

TEST_F(ProgressTrackerTests, AClaimTakesTheServersRecordOrFailsWithItsReason) {
  struct Case {
    const char* why;
    CloudScriptResponseCode code;
    Json answer;
    std::optional<std::string> error;
  };
  const Json paidQuest = {{"id", "daily"}, {"rewardClaimed", true}, {"progress", 10}, {"completedTimesAmount", 1}};
  // A claim can fail at two levels: by the transport code, whose name becomes the error, or by the
  // code inside an answer that did arrive, which becomes the error as a number. An answer without
  // a code counts as 500. The paid row carries the server's quest record and the new balance, 80.
  const Case cases[] = {
      {"paid",
       CloudScriptResponseCode::OK,
       {{"code", 200}, {"quest", paidQuest}, {"wallet", {{"quibCredits", 80}}}},
       std::nullopt},
      {"refused by the server", CloudScriptResponseCode::OK, {{"code", 403}}, "403"},
      {"an answer without its code", CloudScriptResponseCode::OK, Json::object(), "500"},
      {"no connection", CloudScriptResponseCode::NoInternet, nullptr, "NoInternet"},
      {"an empty answer", CloudScriptResponseCode::EmptyResponse, nullptr, "EmptyResponse"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    server.calls.clear();
    wallet.forced.clear();
    auto tracker = Started();
    // Takes daily to its target of 10, so that it can be claimed. The listeners are added after
    // this, so updates holds what the claim itself raises.
    tracker->IncrementQuest("daily", 10);
    std::vector<std::string> errors;
    std::vector<QuestData> updates;
    tracker->OnClaimError().Subscribe(
        [&](const Corvane::Core::Error& error) { errors.push_back(Corvane::Core::ErrorMessage(error)); });
    tracker->OnQuestUpdated().Subscribe([&](const QuestData& quest) { updates.push_back(quest); });
    std::optional<std::string> rejected;
    auto claim = tracker->ClaimQuestReward("daily");
    claim->Catch([&](const Corvane::Core::Error& error) { rejected = Corvane::Core::ErrorMessage(error); });
    const HeldServerFunctions::Call& sent = server.calls.back();
    EXPECT_EQ(sent.method, "ClaimQuestReward");
    EXPECT_EQ(sent.args["data"]["progress"], 10);
    EXPECT_EQ(sent.args["version"], 41);
    EXPECT_EQ(sent.args["bundle"], "com.leaprun.game");
    server.Answer(server.calls.size() - 1, c.code, c.answer);
    EXPECT_EQ(rejected, c.error);
    if (c.error) {
      EXPECT_EQ(errors, std::vector<std::string>{*c.error});
      EXPECT_TRUE(updates.empty());
      EXPECT_TRUE(wallet.forced.empty());
      EXPECT_EQ(tracker->GetQuestStatus("daily"), ProgressItemStatus::Completed) << "nothing changed locally";
    } else {
      EXPECT_TRUE(errors.empty());
      // The wallet is told the server's balance of 80; the configured reward of 50 is not added
      // locally.
      EXPECT_EQ(wallet.forced, std::vector<std::int32_t>{80});
      ASSERT_EQ(updates.size(), 1u);
      EXPECT_EQ(tracker->GetQuestStatus("daily"), ProgressItemStatus::Rewarded);
    }
  }
}

TEST_F(ProgressTrackerTests, AClaimOrIncrementOfAnUnknownIdIsRejectedWithTheId) {
  auto tracker = Started();
  std::vector<std::string> errors;
  tracker->OnClaimError().Subscribe([&](const Corvane::Core::Error&) { errors.push_back("raised"); });
  // The list is built in full before the loop runs, so a promise may be rejected before Catch is
  // attached, and Catch must still deliver the error.
  for (const auto& promise : {tracker->ClaimQuestReward("nope"), tracker->IncrementQuest("nope", 1),
                              tracker->ClaimAchievementReward("nope"), tracker->IncrementAchievement("nope", 1)}) {
    std::optional<std::string> rejected;
    promise->Catch([&](const Corvane::Core::Error& error) { rejected = Corvane::Core::ErrorMessage(error); });
    EXPECT_EQ(rejected, "nope");
  }
  // An unknown id is reported through the promise alone, unlike a claim that fails at the server,
  // which also raises OnClaimError.
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(tracker->GetQuestProgress("nope"), (std::pair<std::int32_t, std::int32_t>{-1, -1}));
  EXPECT_EQ(tracker->GetQuestStatus("nope"), ProgressItemStatus::Obsolete);
}

TEST_F(ProgressTrackerTests, AQuestStopsAtItsTargetAndRefusesMore) {
  settings->enableDebugLog = true;
  auto tracker = Started();
  tracker->IncrementQuest("daily", 8);
  // 8 + 5 would make 13, but the quest is held at its target of 10 and the other 3 are dropped.
  tracker->IncrementQuest("daily", 5);
  EXPECT_EQ(tracker->GetQuestProgress("daily"), (std::pair<std::int32_t, std::int32_t>{10, 10}));
  EXPECT_EQ(tracker->GetQuestStatus("daily"), ProgressItemStatus::Completed);
  engine::LogCapture logs;
  tracker->IncrementQuest("daily", 1);
  EXPECT_EQ(tracker->GetQuestProgress("daily").first, 10);
  EXPECT_TRUE(logs.Contains("Cannot increment quest with id 'daily'! Current status is Completed"));
}

TEST_F(ProgressTrackerTests, SyncsWithinThreeSecondsOfTheLastAreSkippedButTheIncrementStays) {
  auto tracker = Started();
  const std::size_t summaries = server.Count("GetProgressSummary");
  // The first sync ran at 100. At 101 the increment is kept but sends no summary; at 104 the
  // throttle has passed, so the next increment sends one.
  clock += 1;
  tracker->IncrementQuest("daily", 2);
  EXPECT_EQ(server.Count("GetProgressSummary"), summaries) << "within the throttle";
  EXPECT_EQ(tracker->GetQuestProgress("daily").first, 2);
  clock += 3;
  tracker->IncrementQuest("daily", 1);
  EXPECT_EQ(server.Count("GetProgressSummary"), summaries + 1);
}

TEST_F(ProgressTrackerTests, TheAppIsLiveUpToTheServersVersion) {
  struct Case {
    const char* why;
    bool check;
    CloudScriptResponseCode code;
    Json answer;
    const char* appVersion;
    bool live;
  };
  // Versions are compared part by part as numbers, so 1.9 is older than 1.10 although it sorts
  // after it as text. The app is live unless it is newer than the server's version, and also when
  // the server has no version or an unreadable one. With no connection it counts as not live.
  const Case cases[] = {
      {"the check is off", false, CloudScriptResponseCode::OK, nullptr, "9.9", true},
      {"no connection", true, CloudScriptResponseCode::NoInternet, nullptr, "1.4", false},
      {"the server knows no version", true, CloudScriptResponseCode::OK, {{"code", 404}, {"version", ""}}, "1.4", true},
      {"the live version itself", true, CloudScriptResponseCode::OK, {{"code", 200}, {"version", "1.4"}}, "1.4", true},
      {"newer than the live version",
       true,
       CloudScriptResponseCode::OK,
       {{"code", 200}, {"version", "1.4"}},
       "1.5",
       false},
      {"1.9 is older than 1.10", true, CloudScriptResponseCode::OK, {{"code", 200}, {"version", "1.10"}}, "1.9", true},
      {"1.10 is newer than 1.9", true, CloudScriptResponseCode::OK, {{"code", 200}, {"version", "1.9"}}, "1.10", false},
      {"an unreadable version", true, CloudScriptResponseCode::OK, {{"code", 200}, {"version", "beta"}}, "1.4", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    server.calls.clear();
    settings->checkLiveVersion = c.check;
    auto tracker = Make(c.appVersion);
    auto init = tracker->Init();
    server.Answer(0, CloudScriptResponseCode::NoInternet);  // the summary
    if (c.check) {
      ASSERT_EQ(server.calls.size(), 2u);
      EXPECT_EQ(server.calls[1].method, "GetVersion");
      EXPECT_EQ(server.calls[1].args, (Json{{"bundleId", "com.leaprun.game"}}));
      server.Answer(1, c.code, c.answer);
    }
    EXPECT_EQ(server.Count("GetVersion"), c.check ? 1u : 0u);
    EXPECT_EQ(init->CurrentState(), PromiseState::Resolved);
    EXPECT_EQ(tracker->IsAppLive().Value(), c.live);
  }
}

TEST_F(ProgressTrackerTests, ANewInstallGetsEveryQuestAndLaterSyncsOnlyAutoStartOnes) {
  QuestConfig later;
  later.id = "later";
  later.targetAmount = 3;
  settings->quests.push_back(later);
  auto tracker = Started();
  EXPECT_TRUE(tracker->FindQuestData("later").has_value()) << "a new install has every quest";
  // Pausing writes the records and their checksum to the cache. The restarted tracker finds them
  // there and so no longer counts as a new install.
  tracker->OnPaused();
  ASSERT_TRUE(cache.Exists<ProgressData>());
  EXPECT_EQ(cache.Deserialize<ProgressChecksum>()->md5, ProgressChecksumOf(tracker->LocalData()));

  QuestConfig automatic;
  automatic.id = "automatic";
  automatic.autoStart = true;
  QuestConfig manual;
  manual.id = "manual";
  settings->quests.push_back(automatic);
  settings->quests.push_back(manual);
  server.calls.clear();
  auto restarted = Started();
  EXPECT_TRUE(restarted->FindQuestData("automatic").has_value());
  EXPECT_FALSE(restarted->FindQuestData("manual").has_value());
}

TEST_F(ProgressTrackerTests, ANewInstallTakesOverWhatTheGameCountedBeforeAndAsksOnlyOnce) {
  AchievementConfig runner;
  runner.id = "runner";
  runner.steps = {{5, 0, 10}};
  settings->achievements = {runner};
  // Declared before the trackers, which are given a raw pointer to it, so it is destroyed after
  // them.
  CountedBeforeHandler handler;
  restoreHandler = &handler;

  auto tracker = Started();
  EXPECT_EQ(handler.asked, (std::vector<std::string>{"achievement runner at 0", "quest daily at 0"}));
  EXPECT_EQ(std::get<0>(tracker->GetAchievementProgress("runner")), 2);
  EXPECT_EQ(tracker->FindQuestData("daily")->progress, 4);

  tracker->OnPaused();
  server.calls.clear();
  auto restarted = Started();
  // These are still the two questions of the first start; the 4 on daily comes from the cache and
  // is not added a second time.
  EXPECT_EQ(handler.asked.size(), 2u) << "a device with saved records is not asked again";
  EXPECT_EQ(restarted->FindQuestData("daily")->progress, 4);
}

}  // namespace
