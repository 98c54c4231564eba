/*
 * Drives the progress functions through `ExecuteCloudScript`, on SQLite and on Postgres, against a
 * service whose clock is the fixture's `now`. Tests send quest and achievement records as a game
 * client would, then read the outcome back with `GetProgress`, or from the reply to a claim.
 * Payments are checked twice: as the wallet balance and as the player's rows in `wallet_ledger`.
 * How much progress is accepted depends on the time passed, so a test that wants its progress
 * stored has to move `now` forward before sending it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "BackendFixture.h"
#include "backend/functions/GameFunctions.h"
#include "backend/service/ServiceSettings.h"
#include "packages/backend_client/ProgressRecords.h"

namespace backend_testing {
namespace {

using engine::Json;
using namespace Corvane::SharedData;

// Milliseconds, the unit of `now`. Unlock timestamps are in seconds, hence the division by 1000
// where the two are compared.
constexpr std::int64_t kHour = 3'600'000;

// The progress settings of a small game: a repeatable daily quest with a cooldown, a one-time quest, an achievement
// whose progress carries over and one whose progress stops at each step.
const char* const kProgressConfig = R"({
  "quests": [
    {"id": "daily_jumps", "targetAmount": 10, "repeatable": true, "cooldownHours": 24, "reward": 50,
     "maxProgressPerHour": 100},
    {"id": "first_race", "targetAmount": 5, "repeatable": false, "reward": 20, "maxProgressPerHour": 4}
  ],
  "achievements": [
    {"id": "runner", "allowOvershoot": true, "maxProgressPerHour": 1000,
     "steps": [{"reward": 5, "startAmount": 0, "targetAmount": 10}, {"reward": 15, "startAmount": 5,
                "targetAmount": 20}]},
    {"id": "careful", "allowOvershoot": false, "maxProgressPerHour": 1000,
     "steps": [{"reward": 7, "startAmount": 0, "targetAmount": 10}, {"reward": 9, "startAmount": 0,
                "targetAmount": 20}]}
  ]
})";

class ProgressFunctionTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    // A skip raised in the base `SetUp` only returns from that function, so this one has to stop
    // by itself before it uses the store.
    if (IsSkipped()) return;
    backend::ServiceSettings settings;
    // The clock reads `now` at each call, so a later `now += ...` in a test is seen by the service
    // that is already built.
    settings.clock = [this] { return now; };
    service = std::make_unique<backend::Service>(*store, backend::GameFunctions(), std::move(settings));
    store->SetTitleData("ProgressTrackerConfig", kProgressConfig);
    store->SetLiveVersion("com.leaprun.game", "1.4");
    NewPlayer("progress-device");
  }

  // Makes this player the one all later calls act for. The ticket and the id have to change
  // together: `Run` sends the ticket, while `LedgerRows` looks up the id directly in the database.
  void NewPlayer(const std::string& customId) {
    ticket = Login(customId);
    player = PlayerIdOf(customId);
  }

  // A null parameter is left out of the request instead of being sent as a JSON null. The call
  // itself has to succeed even when the function fails, because such a failure is reported under
  // "Error" in the returned data.
  Json Run(const std::string& function, const Json& parameter) {
    Json body{{"FunctionName", function}};
    if (!parameter.is_null()) body["FunctionParameter"] = parameter;
    const auto response = Call("ExecuteCloudScript", body, ticket);
    EXPECT_TRUE(response.Ok()) << response.errorMessage;
    return response.data;
  }
  Json Result(const std::string& function, const Json& parameter = nullptr) {
    return Run(function, parameter)["FunctionResult"];
  }

  // Goes through the public function and not the tables, so the tests compare the records that a
  // client would be given.
  ProgressData Stored() {
    const Json answer = Result("GetProgress");
    return engine::JsonUtility::FromJson<ProgressData>(answer.dump());
  }
  // Code 200 only says that the upload was processed. The server may still have dropped or lowered
  // what was sent, so callers check `Stored` afterwards.
  void Upload(const ProgressData& data) {
    GetProgressDataResponse sent;
    sent.achievements = data.achievements;
    sent.quests = data.quests;
    sent.bundle = "com.leaprun.game";
    sent.version = 41;
    EXPECT_EQ(Result("UploadProgress", engine::JsonUtility::ToJsonTree(sent))["code"], 200);
  }
  // The pointer leads into `data`. With a temporary, as in `Quest(Stored(), id)->progress`, it is
  // valid only until the end of that statement and must not be kept.
  static const QuestData* Quest(const ProgressData& data, const std::string& id) {
    for (const QuestData& quest : data.quests) {
      if (quest.id == id) return &quest;
    }
    return nullptr;
  }

  std::int64_t Balance() { return Result("GetWallet", Json::object())["quibCredits"].get<std::int64_t>(); }
  // Counts the payments booked for the current player, so a second booking shows up even where the
  // balance in a reply looks right.
  std::size_t LedgerRows() {
    return backend::InTransaction(store->Pool(), [&](backend::Connection& db) {
      return db
          .Execute("SELECT change FROM wallet_ledger WHERE player_id = $1", std::array<backend::SqlValue, 1>{player})
          .size();
    });
  }

  std::string ticket;
  std::string player;
};

TEST_P(ProgressFunctionTests, TheLiveVersionIsThePackagesOwn) {
  EXPECT_EQ(Result("GetVersion", Json{{"bundleId", "com.leaprun.game"}}), (Json{{"code", 200}, {"version", "1.4"}}));
  EXPECT_EQ(Result("GetVersion", Json{{"bundleId", "com.other.game"}}), (Json{{"code", 404}, {"version", ""}}));
  // Without a bundle id the function fails, unlike an unknown bundle id, which is a normal answer
  // with code 404.
  EXPECT_EQ(Run("GetVersion", Json::object())["Error"]["Error"], "JavascriptException");
}

TEST_P(ProgressFunctionTests, AnUploadIsMergedNeverStoredAsSent) {
  now += 2 * kHour;  // time enough for every item's rate
  // The braces below fill a quest as unlock timestamp, id, claimed flag, progress and completed
  // count, and an achievement as its steps (claimed flag, progress), current step and id.
  ProgressData sent;
  sent.quests.push_back({999999999999, "daily_jumps", true, 7, 40});  // cooldown, claim and count are the server's
  // Two hours at 4 an hour would allow 8, so it is the target of 5 that cuts the 30 here, not the
  // rate.
  sent.quests.push_back({0, "first_race", false, 30, 0});             // past its target
  sent.quests.push_back({0, "invented", false, 3, 0});                // no such quest
  AchievementData runner{{{false, 10}, {false, 9}}, 1, "runner"};     // carried over into step 1
  AchievementData careful{{{false, 10}, {false, 4}}, 1, "careful"};   // may not move on by itself
  sent.achievements = {runner, careful};
  Upload(sent);

  const ProgressData stored = Stored();
  ASSERT_EQ(stored.quests.size(), 2u) << "the unknown quest is dropped";
  // Comparing the JSON text covers the whole record at once: the sent timestamp, claimed flag and
  // count of 40 must come back as 0, false and 0, and only the progress of 7 is kept.
  EXPECT_EQ(engine::JsonUtility::ToJson(stored.quests[0]),
            engine::JsonUtility::ToJson(QuestData{0, "daily_jumps", false, 7, 0}));
  EXPECT_EQ(stored.quests[1].progress, 5) << "never past the target";
  ASSERT_EQ(stored.achievements.size(), 2u);
  EXPECT_EQ(engine::JsonUtility::ToJson(stored.achievements[0]),
            engine::JsonUtility::ToJson(AchievementData{{{false, 10}, {false, 9}}, 1, "runner"}));
  // With `allowOvershoot` off, a finished but unclaimed step 0 holds the achievement back, so the
  // sent step 1 with its 4 is gone.
  EXPECT_EQ(engine::JsonUtility::ToJson(stored.achievements[1]),
            engine::JsonUtility::ToJson(AchievementData{{{false, 10}}, 0, "careful"}));

  ProgressData lower = stored;
  lower.quests[0].progress = 2;
  Upload(lower);
  EXPECT_EQ(Quest(Stored(), "daily_jumps")->progress, 7) << "progress never shrinks";
}

TEST_P(ProgressFunctionTests, ProgressGrowsNoFasterThanEachItemsRate) {
  struct Case {
    std::int64_t elapsedMillis;
    int sent;
    int stored;
  };
  // "first_race" may gain 4 an hour; its target is 5.
  const Case cases[] = {{0, 5, 0}, {kHour / 2, 5, 2}, {kHour / 4, 5, 3}, {3 * kHour, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsedMillis);
    now += c.elapsedMillis;
    ProgressData sent;
    sent.quests.push_back({0, "first_race", false, c.sent, 0});
    Upload(sent);
    EXPECT_EQ(Quest(Stored(), "first_race")->progress, c.stored);
  }
}

TEST_P(ProgressFunctionTests, TheSummaryIsTheTotalAndChecksumOfTheStoredRecords) {
  // A player without records has a total of 0 and the checksum of an empty record set.
  EXPECT_EQ(Result("GetProgressSummary"), (Json{{"totalProgress", 0}, {"md5", ProgressChecksumOf({})}}));
  now += kHour;
  ProgressData sent;
  sent.quests.push_back({0, "daily_jumps", false, 6, 0});
  sent.achievements.push_back({{{false, 4}}, 0, "runner"});
  Upload(sent);
  const Json summary = Result("GetProgressSummary");
  const ProgressData stored = Stored();
  EXPECT_EQ(summary["md5"], ProgressChecksumOf(stored)) << "the client's checksum of the same records matches";
  // The quest counts for 16 and the achievement for 5, so the total is 21 and not the plain sum of
  // progress, 6 + 4.
  EXPECT_EQ(summary["totalProgress"], (6 + 10) + (4 + 1));
  EXPECT_EQ(Result("GetProgress")["totalProgress"], summary["totalProgress"]);
}

TEST_P(ProgressFunctionTests, AQuestClaimIsJudgedByTheServerAndPaysOnce) {
  now += kHour;
  QuestData jumps{0, "daily_jumps", false, 10, 0};
  const Json early = Result("ClaimQuestReward",
                            Json{{"data", engine::JsonUtility::ToJsonTree(QuestData{0, "daily_jumps", false, 4, 0})},
                                 {"version", 41},
                                 {"bundle", "com.leaprun.game"}});
  EXPECT_EQ(early["code"], 400) << "not complete";
  EXPECT_EQ(early["quest"]["progress"], 4) << "the sent progress is merged before the judgement";

  now += kHour;
  const Json paid =
      Result("ClaimQuestReward",
             Json{{"data", engine::JsonUtility::ToJsonTree(jumps)}, {"version", 41}, {"bundle", "com.leaprun.game"}});
  EXPECT_EQ(paid["code"], 200);
  EXPECT_EQ(paid["wallet"]["quibCredits"], 50);
  EXPECT_EQ(paid["quest"]["rewardClaimed"], true);
  EXPECT_EQ(paid["quest"]["completedTimesAmount"], 1);
  EXPECT_EQ(paid["quest"]["progress"], 0) << "a repeatable quest starts over";
  // The cooldown of 24 hours runs from the time of the claim, in seconds.
  EXPECT_EQ(paid["quest"]["unlockTimestamp"], now / 1000 + 24 * 3600);

  const Json again =
      Result("ClaimQuestReward",
             Json{{"data", engine::JsonUtility::ToJsonTree(jumps)}, {"version", 41}, {"bundle", "com.leaprun.game"}});
  EXPECT_EQ(again["code"], 409) << "cooling down";
  EXPECT_EQ(again["quest"]["progress"], 0) << "no progress during the cooldown";
  EXPECT_EQ(again["wallet"]["quibCredits"], 50);

  // An id that is not in the settings gets 404, and the checks after it show that it neither paid
  // nor added a ledger row.
  const Json unknown = Result("ClaimQuestReward", Json{{"data", {{"id", "invented"}, {"progress", 99}}}});
  EXPECT_EQ(unknown["code"], 404);
  EXPECT_EQ(Balance(), 50);
  EXPECT_EQ(LedgerRows(), 1u);

  // Two steps of 13 hours make 26, which is past the 24-hour cooldown.
  for (int half = 0; half < 2; ++half) {  // a day and more, with a call between to keep the session alive
    now += 13 * kHour;
    Balance();
  }
  EXPECT_EQ(Result("ClaimQuestReward", Json{{"data", engine::JsonUtility::ToJsonTree(jumps)}})["code"], 200)
      << "after the cooldown the quest can be done and paid again";
  EXPECT_EQ(Balance(), 100);
  EXPECT_EQ(LedgerRows(), 2u);
}

TEST_P(ProgressFunctionTests, AchievementStepsArePaidOneAtATime) {
  now += kHour;
  const auto claim = [&](const AchievementData& data) {
    return Result("ClaimAchievementReward", Json{{"data", engine::JsonUtility::ToJsonTree(data)}});
  };
  const Json first = claim({{{false, 10}}, 0, "careful"});
  EXPECT_EQ(first["code"], 200);
  EXPECT_EQ(first["wallet"]["quibCredits"], 7);
  // The reply is read into the typed record and written out again, so both sides are in the same
  // form before their text is compared.
  EXPECT_EQ(engine::JsonUtility::ToJson(engine::JsonUtility::FromJson<AchievementData>(first["achievement"].dump())),
            engine::JsonUtility::ToJson(AchievementData{{{true, 10}, {false, 0}}, 1, "careful"}))
      << "the claim moves the achievement to its next step";
  // Step 1 needs 20 and has 3. The 10 of the paid step does not count towards it, since its
  // `startAmount` is 0.
  EXPECT_EQ(claim({{{true, 10}, {false, 3}}, 1, "careful"})["code"], 400);
  const Json replay = claim({{{false, 10}}, 0, "careful"});
  EXPECT_EQ(replay["code"], 400) << "a replayed record of the paid step claims the step after it";
  now += kHour;
  // The record says that step 0 is unclaimed, yet only the 9 of step 1 is paid: the server goes by
  // its own claimed flag.
  EXPECT_EQ(claim({{{false, 10}, {false, 20}}, 1, "careful"})["code"], 200);
  EXPECT_EQ(claim({{{false, 10}, {false, 20}}, 1, "careful"})["code"], 409) << "the last step is paid once";
  EXPECT_EQ(Balance(), 7 + 9);
  EXPECT_EQ(LedgerRows(), 2u);
}

TEST_P(ProgressFunctionTests, AForgedUploadPaysNothing) {
  // Straight after the account was made, a client claims finished, unclaimed work it never did.
  ProgressData forged;
  forged.quests.push_back({0, "first_race", false, 5, 0});
  forged.achievements.push_back({{{false, 10}, {false, 20}}, 1, "runner"});
  // `now` has not moved since the login, so the rate allows a gain of 0 and both claims below find
  // nothing complete.
  Upload(forged);
  EXPECT_EQ(Result("ClaimQuestReward", Json{{"data", engine::JsonUtility::ToJsonTree(forged.quests[0])}})["code"], 400);
  EXPECT_EQ(
      Result("ClaimAchievementReward", Json{{"data", engine::JsonUtility::ToJsonTree(forged.achievements[0])}})["code"],
      400);
  EXPECT_EQ(Balance(), 0);
  EXPECT_EQ(LedgerRows(), 0u);
  EXPECT_EQ(Quest(Stored(), "first_race")->progress, 0);

  // Kept before `NewPlayer` overwrites `player`.
  const std::string forger = player;
  NewPlayer("honest-device");
  EXPECT_TRUE(Stored().quests.empty()) << "each player has records of their own";
  EXPECT_NE(player, forger);
}

TEST_P(ProgressFunctionTests, BadRecordsFailTheFunctionAndStoreNothing) {
  // In turn: no parameter at all, text that is not JSON, a list field holding text, and a number
  // field holding text.
  for (const Json& parameter :
       {Json(), Json("not json"), Json{{"quests", "many"}}, Json::parse(R"({"quests":[{"progress":"x"}]})")}) {
    SCOPED_TRACE(parameter.dump());
    EXPECT_EQ(Run("UploadProgress", parameter)["Error"]["Error"], "JavascriptException");
  }
  EXPECT_EQ(Run("ClaimQuestReward", Json{{"data", 5}})["Error"]["Error"], "JavascriptException");
  EXPECT_TRUE(Stored().quests.empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, ProgressFunctionTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
