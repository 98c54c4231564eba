/*
 * Small persistent values are checked through their accessors against the raw PlayerPrefs entries:
 * season and stage, the computer players' level, completed maps and flags. Tests write a raw value
 * and read it through the accessor, or the reverse, so each direction is checked without relying
 * on the other. The tuning values are static and shared by the whole program, and some of them
 * limit what an accessor returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/ai/AILevels.h"
#include "race/progress/Values.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;

class StoredProgressTest : public RaceFixture {};

// Unwraps the ids so that the lists can be compared with plain numbers, keeping their order.
std::vector<int> Indices(const std::vector<MapIndex>& ids) {
  std::vector<int> values;
  for (MapIndex id : ids) values.push_back(id.value);
  return values;
}

// The keys must not exist yet when this starts, since any stored value would replace the default
// that is being checked.
TEST_F(StoredProgressTest, FreshInstallationReadsTheDefaults) {
  EXPECT_EQ(SeasonManager::CurrentSeason(), 1);
  EXPECT_EQ(SeasonManager::CurrentStage(), 0);
  EXPECT_EQ(AILevels::Instance().CurrentAILevel(), 10);
  EXPECT_EQ(AILevels::Instance().IncreaseAmount(), 5);
  EXPECT_EQ(AILevels::Instance().DecreaseAmount(), 5);
  EXPECT_FALSE(AILevels::Instance().AIStartValueTaken());
  EXPECT_EQ(Values::GameCount(), 0);
  EXPECT_TRUE(Values::GetCompletedMapIDs().empty());
  EXPECT_FALSE(Values::OldUserCompletedMapIDsOperationFinished());
  EXPECT_EQ(Values::BannerHeight, 0.0f);
  // Reading never writes: a fresh store stays empty.
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentSeason"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentAILevel"));
}

TEST_F(StoredProgressTest, CompletedMapListSkipsEmptyAndNonNumericParts) {
  struct Case {
    std::string text;
    std::vector<int> expected;
  };
  // The text is split at underscores, and a part counts only if all of it is a whole number. "1.5"
  // and "12a" are dropped rather than cut to 1 and 12, the empty part in "4__5_" is skipped, and
  // "-3" is accepted.
  const std::vector<Case> cases = {
      {"", {}}, {"_0_1_x_3", {0, 1, 3}}, {"_4", {4}}, {"4__5_", {4, 5}}, {"_1.5_2_-3", {2, -3}}, {"_12a_7", {7}},
  };
  for (const Case& c : cases) {
    PlayerPrefs::SetString("CompletedMapIDs", c.text);
    EXPECT_EQ(Indices(Values::GetCompletedMapIDs()), c.expected) << "text \"" << c.text << "\"";
  }
}

TEST_F(StoredProgressTest, BooleanKeysAreTrueOnlyForOne) {
  // 2 and −1 are included because a plain "not zero" test would take them as true.
  for (int stored : {0, 1, 2, -1}) {
    PlayerPrefs::SetInt("OldUserCompletedMapIDsOperationFinished", stored);
    PlayerPrefs::SetInt("AIStartValueTaken", stored);
    EXPECT_EQ(Values::OldUserCompletedMapIDsOperationFinished(), stored == 1) << stored;
    EXPECT_EQ(AILevels::Instance().AIStartValueTaken(), stored == 1) << stored;
  }
  Values::SetOldUserCompletedMapIDsOperationFinished(true);
  AILevels::Instance().SetAIStartValueTaken(true);
  EXPECT_EQ(PlayerPrefs::GetInt("OldUserCompletedMapIDsOperationFinished"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("AIStartValueTaken"), 1);
  Values::SetOldUserCompletedMapIDsOperationFinished(false);
  // The fallback of 7 tells a stored 0 from a missing key: had setting false removed the key, this
  // would return 7.
  EXPECT_EQ(PlayerPrefs::GetInt("OldUserCompletedMapIDsOperationFinished", 7), 0);
}

// Writing limits the level to 10 to 100, while reading limits it to 10 up to AIMaxValue. A level
// of 120 is therefore stored as 100 and read as 90.
TEST_F(StoredProgressTest, ComputerLevelIsStoredAndReadWithDifferentBounds) {
  AILevels& levels = AILevels::Instance();
  levels.SetCurrentAILevel(5);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentAILevel"), 10);
  levels.SetCurrentAILevel(120);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentAILevel"), 100);
  EXPECT_EQ(levels.CurrentAILevel(), 90) << "read back through the default AIMaxValue";

  // Written around the setter, so only the limits applied on reading are tested.
  PlayerPrefs::SetInt("CurrentAILevel", 95);
  EXPECT_EQ(levels.CurrentAILevel(), 90);
  PlayerPrefs::SetInt("CurrentAILevel", 3);
  EXPECT_EQ(levels.CurrentAILevel(), 10);
  // The same stored 95 now comes back whole, so the upper limit is looked up at each read and the
  // stored value was never changed by reading.
  FirebaseController::AIMaxValue = 100;
  PlayerPrefs::SetInt("CurrentAILevel", 95);
  EXPECT_EQ(levels.CurrentAILevel(), 95);
}

TEST_F(StoredProgressTest, TuningComponentAnnouncesTheDefaultsAtSceneStart) {
  // Both flags are set against their defaults first; otherwise finding them false would not show
  // that the component put them back.
  FirebaseController::ValueTaken = true;
  FirebaseController::RecordOn = true;
  auto* tuning = engine::GameObject::Create("Tuning")->AddComponent<FirebaseController>();
  Step();

  EXPECT_TRUE(tuning->isFirebaseInitialized);
  EXPECT_FALSE(FirebaseController::ValueTaken);
  EXPECT_FALSE(FirebaseController::RecordOn);
  EXPECT_EQ(tuning->dictionarys.size(), 26u);
  // at() throws for a missing key and std::get for a different type, so these lines check the name
  // and type of an entry as well as its value.
  EXPECT_EQ(std::get<int>(tuning->dictionarys.at("BR_PlayerCount")), 4);
  EXPECT_EQ(std::get<std::string>(tuning->dictionarys.at("MapIDList")), "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_EQ(std::get<int>(tuning->dictionarys.at("InterstitialCooldown")), 30);

  // Booleans are logged as "True" and "False", and the empty level info leaves a trailing space
  // after its colon. The win points appear twice under different labels, and both lines are
  // expected.
  const std::vector<std::string> expected = {
      "RemoteConfig configured and ready!",
      "ClassicModeOn: False",
      "LevelInfo: ",
      "LevelWinPoints: 1,2,10000",
      "ShadowOn: True",
      "Background Type: 0",
      "NewTheme: True",
      "level win points: 1,2,10000",
      "random map: False",
      "map id list: 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15",
      "InGameGold: False",
      "BonusModeFrequency: 2",
      "AISessionDecreaseValue: 10",
      "AIMaxValue: 90",
  };
  std::vector<std::string> messages;
  for (const auto& entry : Logs().Entries()) messages.push_back(entry.message);
  // The full log is compared, so an extra message from any other part of the scene, or a change in
  // order, fails the test too.
  EXPECT_EQ(messages, expected);
}

// Other tests here overwrite several of these statics, such as AIMaxValue and ValueTaken, so this
// one passes only if the defaults are back in place when it starts. A changed default has to be
// changed here too, and also in the log lines above where it is printed.
TEST_F(StoredProgressTest, TuningDefaults) {
  EXPECT_FALSE(FirebaseController::ClassicModeOn);
  EXPECT_TRUE(FirebaseController::levelInfoJson.empty());
  EXPECT_EQ(FirebaseController::levelWinPoints, "1,2,10000");
  EXPECT_EQ(FirebaseController::CameraDistance, 30.0f);
  EXPECT_TRUE(FirebaseController::CameraTween);
  EXPECT_TRUE(FirebaseController::ShadowOnStatus);
  EXPECT_TRUE(FirebaseController::NewTheme);
  EXPECT_EQ(FirebaseController::BackgroundType, 0);
  EXPECT_EQ(FirebaseController::BattleRoyalePlayerCount, 4);
  EXPECT_TRUE(FirebaseController::IndicatorOn);
  EXPECT_EQ(FirebaseController::AIStartValue, 30);
  EXPECT_EQ(FirebaseController::AIIncreaseValue, 5);
  EXPECT_EQ(FirebaseController::AIDecreaseValue, 5);
  EXPECT_TRUE(FirebaseController::ShowEliminatePlayer);
  EXPECT_FALSE(FirebaseController::RandomMap);
  EXPECT_EQ(FirebaseController::MapIDList, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_TRUE(FirebaseController::SeasonRewardedStatus);
  EXPECT_FALSE(FirebaseController::InGameGold);
  EXPECT_EQ(FirebaseController::BonusModeFrequency, 2);
  EXPECT_TRUE(FirebaseController::ShowLapOnBR);
  EXPECT_EQ(FirebaseController::LapCountOnBonus, 1);
  EXPECT_EQ(FirebaseController::AISessionDecreaseValue, 10);
  EXPECT_EQ(FirebaseController::AIMaxValue, 90);
  EXPECT_TRUE(FirebaseController::ShowRecordOnFinishUi);
  EXPECT_FALSE(FirebaseController::RecordOn);
  EXPECT_FALSE(FirebaseController::ValueTaken);
}

}  // namespace
}  // namespace race_tests
