/*
 * Checks what the manager prepares before a race: gold, map order, stages per season, racer
 * counts, shadows and the level of the computer racers. Most of it happens in InitGame, which
 * reads the static tuning, so tests change a tuning value and call InitGame again to see its
 * effect. Progress and preferences live outside the manager and survive such repeated calls, which
 * is how the rules that apply once are tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/render/Light.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/ai/AILevels.h"
#include "race/progress/Values.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;

class RaceFlowStartUpTest : public RaceFlowFixture {
 protected:
  std::vector<int> MapIds() const {
    std::vector<int> ids;
    for (MapId id : manager->mapList) ids.push_back(id.value);
    return ids;
  }
  // Compares whole messages, so a log line with more text around the wanted words does not count.
  bool Logged(const std::string& message) {
    const auto messages = Messages();
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }
};

TEST_F(RaceFlowStartUpTest, CreationTakesTheStoredGoldAndSetsTheFrameRate) {
  EXPECT_EQ(manager->GoldCount(), 350);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerGoldCount"), 350) << "set through the property";
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Racer(i)->playerID, i);
    // Ids count from 0 but ranks from 1, so the five racers begin with ranks 1 to 5 in scene
    // order.
    EXPECT_EQ(Racer(i)->playerRank, i + 1);
  }
  EXPECT_FALSE(Racer(0)->isAIPlayer);
  EXPECT_TRUE(Racer(1)->isAIPlayer);
  EXPECT_TRUE(Racer(0)->GetDoubleJump()) << "the player may jump in the air";
  EXPECT_FALSE(Racer(1)->GetDoubleJump());
}

TEST_F(RaceFlowStartUpTest, SecondManagerRemovesItselfAndTheFirstStays) {
  engine::GameObject* second = engine::GameObject::Create("Second");
  // The reference is to the whole object, so the check shows that the second manager removes its
  // object and not just its own component.
  engine::ObjectRef<engine::GameObject> secondRef = second;
  second->AddComponent<GameManager>();
  Step();
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(GameManager::Instance(), manager);
}

TEST_F(RaceFlowStartUpTest, MapOrderDropsIdsBeyondTheLevelsWithALogLineEach) {
  UseLevels(12);
  manager->LoadingFinished();
  EXPECT_EQ(MapIds(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // The default order runs to id 15, but an id needs a level at index id − 1; twelve levels end at
  // index 11, so 13, 14 and 15 are dropped.
  for (int id : {13, 14, 15}) EXPECT_TRUE(Logged("map id limit exceeded: " + std::to_string(id))) << id;
  EXPECT_TRUE(Logged("lap count: 3 --- battleRoyale"));
  EXPECT_EQ(manager->levelWinPoints, (std::vector<int>{1, 2, 10000}));
  EXPECT_EQ(manager->gameMode, GameMode::battleRoyale);
  EXPECT_EQ(bridges.Calls("CheckForBonusLevel").size(), 1u);
}

TEST_F(RaceFlowStartUpTest, EmptyTuningTextsTakeTheirDefaultsAndClassicModeMeansFixedLaps) {
  UseLevels(15);
  FirebaseController::levelWinPoints.clear();
  FirebaseController::MapIDList.clear();
  FirebaseController::ClassicModeOn = true;
  manager->InitGame();
  // The defaults are written back into the tuning fields themselves, so later readers of those
  // fields see them too.
  EXPECT_EQ(FirebaseController::levelWinPoints, "1,2,10000");
  EXPECT_EQ(FirebaseController::MapIDList, "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15");
  EXPECT_EQ(manager->mapList.size(), 15u);
  EXPECT_EQ(manager->gameMode, GameMode::fixedLap);
  // The default mode has to change as well, because each normal search starts from it.
  EXPECT_EQ(manager->defaultGameMode, GameMode::fixedLap);
}

TEST_F(RaceFlowStartUpTest, TheSceneLightCastsSoftShadowsOnlyWhileTheTuningSwitchesThemOn) {
  UseLevels(15);
  auto* sun = engine::GameObject::Create("Sun")->AddComponent<engine::Light>();
  // The third pass switches shadows back on, which shows that the light is set on each InitGame
  // and that switching off is not final.
  for (const bool on : {true, false, true}) {
    FirebaseController::ShadowOnStatus = on;
    manager->InitGame();
    EXPECT_EQ(sun->Shadows(), on ? engine::LightShadows::Soft : engine::LightShadows::None) << on;
  }
}

TEST_F(RaceFlowStartUpTest, StagesPerSeasonFollowTheThresholds) {
  manager->InitGame();
  // The stage count is the position of the first threshold that is not below the season. With 1, 2
  // and 10000, season 2 gives 2 and season 500 gives 3; season 10001 is beyond them all and keeps
  // the last position, 3.
  const std::vector<std::pair<int, int>> table = {{1, 1}, {2, 2}, {3, 3}, {500, 3}, {10000, 3}, {10001, 3}};
  for (const auto& [season, stages] : table) EXPECT_EQ(manager->GetWinCount(season), stages) << season;
  FirebaseController::levelWinPoints = "2,x,5";
  manager->InitGame();
  EXPECT_EQ(manager->levelWinPoints, (std::vector<int>{2, 5})) << "a part that is not a number is skipped";
  // With thresholds 2 and 5, season 1 falls under the first and season 3 under the second.
  EXPECT_EQ(manager->GetWinCount(1), 1);
  EXPECT_EQ(manager->GetWinCount(3), 2);
}

TEST_F(RaceFlowStartUpTest, PerMapRacerCountsComeFromTheTuningJson) {
  UseLevels(5);
  // Map 3 is listed twice on purpose, to fix which entry counts.
  FirebaseController::levelInfoJson = R"({"levelInfos":[{"mapID":3,"playerCount":5},{"mapID":3,"playerCount":2}]})";
  manager->InitGame();
  EXPECT_EQ(manager->GetPlayerCountOnBattleRoyale(MapId(3)), 5) << "the first entry of the map";
  EXPECT_EQ(manager->GetPlayerCountOnBattleRoyale(MapId(1)), 4);

  // Text that cannot be parsed must empty the stored result, not leave the previous one; map 3
  // then drops from 5 to the general count of 4.
  FirebaseController::levelInfoJson = "{levelInfos:";
  manager->InitGame();
  EXPECT_FALSE(manager->lpi.has_value());
  EXPECT_TRUE(Logs().Contains("json failed: {levelInfos:"));
  EXPECT_EQ(manager->GetPlayerCountOnBattleRoyale(MapId(3)), 4);
  // No InitGame follows: the general count is read from the tuning at each call.
  FirebaseController::BattleRoyalePlayerCount = 3;
  EXPECT_EQ(manager->GetPlayerCountOnBattleRoyale(MapId(3)), 3);
}

TEST_F(RaceFlowStartUpTest, OldPlayersGetTheMapsOfTheirPlayedSeasonsOnce) {
  UseLevels(15);
  // Being in season 4 means that seasons 1 to 3 were played, which marks the first three maps,
  // indices 0 to 2.
  SeasonManager::SetCurrentSeason(4);
  manager->InitGame();
  EXPECT_EQ(Values::CompletedMapIDs(), "_0_1_2");
  EXPECT_EQ(PlayerPrefs::GetInt("LastCompletedMapID"), 2);
  EXPECT_TRUE(Values::OldUserCompletedMapIDsOperationFinished());
  // If the operation ran again, season 7 would mark six maps, up to index 5.
  SeasonManager::SetCurrentSeason(7);
  manager->InitGame();
  EXPECT_EQ(Values::CompletedMapIDs(), "_0_1_2") << "once per installation";
}

TEST_F(RaceFlowStartUpTest, ComputerLevelStepsAndTheSessionDrop) {
  AILevels& ai = AILevels::Instance();
  FirebaseController::AIIncreaseValue = 7;
  FirebaseController::AIDecreaseValue = 3;
  ai.SetCurrentAILevel(50);
  manager->InitGame();
  EXPECT_EQ(ai.CurrentAILevel(), 50) << "no finished race yet: no drop";
  EXPECT_EQ(ai.IncreaseAmount(), 7);
  EXPECT_EQ(ai.DecreaseAmount(), 3);
  EXPECT_FALSE(ai.AIStartValueTaken()) << "ValueTaken is never set, so the start value is never taken";

  // One finished game is enough for each InitGame to count as a new session and take off 10: 50
  // becomes 40.
  Values::SetGameCount(1);
  manager->InitGame();
  EXPECT_EQ(ai.CurrentAILevel(), 40);
  EXPECT_TRUE(Logs().Contains("AILevels.Instance().CurrentAILevel: 40"));
  // 12 − 10 would be 2, which is under the floor of 10.
  ai.SetCurrentAILevel(12);
  manager->InitGame();
  EXPECT_EQ(ai.CurrentAILevel(), 10) << "stored clamped to 10";

  // The order matters: the start value replaces the level first and the drop follows, giving 30 −
  // 10 = 20. The other way round the result would be 30.
  FirebaseController::ValueTaken = true;
  manager->InitGame();
  EXPECT_TRUE(ai.AIStartValueTaken());
  EXPECT_EQ(ai.CurrentAILevel(), 20) << "start value 30, then the session drop of 10";
}

TEST_F(RaceFlowStartUpTest, GoldIsStoredAndAnnouncedOnlyWhenItChanges) {
  std::vector<int> announced;
  auto subscription = GameManager::GoldCountChanged.SubscribeScoped([&](int gold) { announced.push_back(gold); });
  // The stored key is removed so that a write would show. The manager still holds 350, so setting
  // 350 again changes nothing.
  PlayerPrefs::DeleteKey("PlayerGoldCount");
  manager->SetGoldCount(350);
  EXPECT_TRUE(announced.empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("PlayerGoldCount")) << "an unchanged value writes nothing";
  // This adds 500, and 350 + 500 = 850 is announced and stored once.
  manager->AddGoldForSettings();
  EXPECT_EQ(announced, std::vector<int>{850});
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerGoldCount"), 850);
}

TEST_F(RaceFlowStartUpTest, NicknameDefaultsAndIsStored) {
  EXPECT_EQ(manager->GetPlayerName(), "Player1");
  manager->SavePlayerName("Zoe");
  EXPECT_EQ(manager->GetPlayerName(), "Zoe");
  EXPECT_EQ(PlayerPrefs::GetString("nickname"), "Zoe");
}

TEST_F(RaceFlowStartUpTest, CompletedMapsAreAddedOnce) {
  manager->AddCompletedMapIDsToPrefs(MapIndex(4));
  manager->AddCompletedMapIDsToPrefs(MapIndex(0));
  // Map 4 is already in the text, so the list neither grows nor changes its order.
  manager->AddCompletedMapIDsToPrefs(MapIndex(4));
  EXPECT_EQ(Values::CompletedMapIDs(), "_4_0");
  EXPECT_EQ(PlayerPrefs::GetInt("LastCompletedMapID"), 4);
}

TEST_F(RaceFlowStartUpTest, DeveloperLevelSelectionStaysInRange) {
  UseLevels(3);
  manager->GoToPreviousMap();
  EXPECT_EQ(manager->currentLevelIndex, 0);
  // Three levels have indices 0 to 2, so the third step forward has nowhere to go and the index
  // stays at 2, just as the step back stayed at 0.
  manager->GoToNextMap();
  manager->GoToNextMap();
  manager->GoToNextMap();
  EXPECT_EQ(manager->currentLevelIndex, 2);
  manager->GoToFirstMap();
  EXPECT_EQ(manager->currentLevelIndex, 0);
  manager->GoToLastMap();
  EXPECT_EQ(manager->currentLevelIndex, 2);
  manager->marketingLevels = {templates[0]};
  // Three levels and one marketing level make four. The marketing list is emptied as it is merged,
  // so a second call would have nothing left to add.
  manager->CombineMarketingLevelsAndNormalLevels();
  EXPECT_EQ(manager->levels.size(), 4u);
  EXPECT_TRUE(manager->marketingLevels.empty());
}

}  // namespace
}  // namespace race_tests
