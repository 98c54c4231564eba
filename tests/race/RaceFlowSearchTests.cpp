/*
 * Checks what a search decides before a race: bonus or normal, which map, and how many racers and
 * laps. StartSearching weighs the stored season and progress, the tuning and the developer panel,
 * and leaves its answer in the manager's fields, where the tests read it. The constructor supplies
 * fifteen levels before LoadingFinished, so that the whole default map order is usable. Map ids
 * count from 1 and map indices from 0: id 5 is index 4.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/devpanel/SettingsManager.h"
#include "race/progress/Values.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;

class RaceFlowSearchTest : public RaceFlowFixture {
 protected:
  RaceFlowSearchTest() {
    UseLevels(15);
    manager->LoadingFinished();
    bridges.journal.clear();
  }
};

TEST_F(RaceFlowSearchTest, BonusRuleTable) {
  struct Case {
    int season;
    int stage;
    // Holds the season minus one for the last bonus level played: 2 stands for season 3, so it
    // blocks another one in season 3 but not in season 5.
    int lastPlayed;
    bool restart;
    // Season 4 passes with a frequency of 3, as 3 mod 3 is 0, and fails with 2, as 3 mod 2 is 1.
    // Zero has to be caught before the remainder is taken, since dividing by zero is undefined.
    int frequency;
    bool bonus;
  };
  const std::vector<Case> cases = {
      {1, 0, 0, false, 2, false},                              // season 1 never is
      {2, 0, 0, false, 2, false},                              // (2 − 1) mod 2 ≠ 0
      {3, 0, 0, false, 2, true},  {3, 1, 0, false, 2, false},  // only the season's first race
      {3, 0, 2, false, 2, false},                              // offered once per season
      {3, 0, 2, true, 2, true},                                // unless restarted
      {5, 0, 2, false, 2, true},  {4, 0, 0, false, 3, true},
      {4, 0, 0, false, 2, false}, {3, 0, 0, false, 0, false},  // a frequency of 0 never opens a bonus level
  };
  // Seasons, preferences and static tuning carry over from one row to the next, so each row writes
  // all five inputs.
  for (const Case& c : cases) {
    SeasonManager::SetCurrentSeason(c.season);
    SeasonManager::SetCurrentStage(c.stage);
    PlayerPrefs::SetInt("LastPlayedBonusLevelID", c.lastPlayed);
    manager->restartBonusLevel = c.restart;
    FirebaseController::BonusModeFrequency = c.frequency;
    EXPECT_EQ(manager->ShouldGoBonusMode(), c.bonus)
        << "season " << c.season << " stage " << c.stage << " last " << c.lastPlayed << " restart " << c.restart
        << " frequency " << c.frequency;
  }
}

TEST_F(RaceFlowSearchTest, MapChoiceTakesTheFirstOpenMapOfTheOrder) {
  struct Case {
    std::string order;
    std::string completed;
    int expectedIndex;
  };
  // The order lists ids, while the completed text lists indices, each after an underscore. For
  // "5,9,2" with "_4_8", ids 5 and 9 are indices 4 and 8, both done, so id 2 is taken and the
  // expected index is 1.
  const std::vector<Case> cases = {
      {"1,2,3", "", 0}, {"1,2,3", "_0", 1}, {"3,1,2", "_2", 0}, {"5,9,2", "_4_8", 1}, {"2,1", "_0", 1},
  };
  for (const Case& c : cases) {
    FirebaseController::MapIDList = c.order;
    // InitGame turns the order text into the map list; without it the search would go on using the
    // order of the previous row.
    manager->InitGame();
    Values::SetCompletedMapIDs(c.completed);
    manager->StartSearching();
    EXPECT_EQ(manager->currentMapIndex.value, c.expectedIndex) << c.order << " / " << c.completed;
    EXPECT_EQ(PlayerPrefs::GetInt("LastBonusLevelID", -1), c.expectedIndex) << "remembered for the bonus level";
    EXPECT_EQ(manager->GetCurrentMapID().value, c.expectedIndex);
  }
}

TEST_F(RaceFlowSearchTest, WhenEveryMapIsDoneAnyButTheFirstOfTheOrderIsDrawn) {
  std::string all;
  for (int i = 0; i < 15; ++i) all += "_" + std::to_string(i);
  Values::SetCompletedMapIDs(all);
  std::set<int> drawn;
  // If the fourteen maps are equally likely, the chance that 300 draws miss one is about 14 ·
  // (13/14)^300, a few in a billion, so the exact count below is dependable.
  for (int i = 0; i < 300; ++i) {
    manager->StartSearching();
    drawn.insert(manager->currentMapIndex.value);
  }
  EXPECT_FALSE(drawn.contains(0)) << "entry 1 never comes up";
  EXPECT_EQ(drawn.size(), 14u) << "entries 2 to 15 all can";
  EXPECT_EQ(manager->GetCurrentMapID().value, 0) << "the world-record screen's map is 0 when all are done";
}

TEST_F(RaceFlowSearchTest, RandomMapsStartOnTheFirstMap) {
  FirebaseController::RandomMap = true;
  manager->StartSearching();
  EXPECT_EQ(manager->currentMapIndex.value, 0) << "the very first race";
  // A game count of 0 ties the search to the first map; from 1 on, the draw is open to all
  // fifteen, the first included.
  Values::SetGameCount(1);
  std::set<int> drawn;
  for (int i = 0; i < 200; ++i) {
    manager->StartSearching();
    drawn.insert(manager->currentMapIndex.value);
  }
  EXPECT_EQ(drawn.size(), 15u);
}

TEST_F(RaceFlowSearchTest, DeveloperPanelPicksTheMap) {
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<SettingsManager>();
  panel->useCustomMap = true;
  manager->currentLevelIndex = 6;
  manager->StartSearching();
  EXPECT_EQ(manager->currentMapIndex.value, 6);
  panel->useCustomMap = false;
  panel->useMarketingMaps = true;
  panel->marketingLevelCount = 3;
  // Marketing maps count from 0 and fill the end of the list: with 3 of them among 15 levels they
  // are indices 12 to 14, so map 1 is 15 − 3 + 1 = 13. The search also writes this index back over
  // the 6 chosen earlier.
  panel->marketingMapID = 1;
  manager->StartSearching();
  EXPECT_EQ(manager->currentMapIndex.value, 13) << "marketing map 1 of the 3 at the end of the 15 levels";
  EXPECT_EQ(manager->currentLevelIndex, 13);
}

TEST_F(RaceFlowSearchTest, RacerCountsByMode) {
  bridges.holdMatchmaking = true;
  manager->StartSearching();
  EXPECT_EQ(manager->activePlayerCount, 4) << "battle royale default";
  EXPECT_EQ(manager->lapCount, 3);
  EXPECT_FALSE(manager->isBonusMode);

  // Map id 1 comes first in the order and no map is completed, so it is the one this search picks
  // and the entry applies.
  FirebaseController::levelInfoJson = R"({"levelInfos":[{"mapID":1,"playerCount":5}]})";
  manager->InitGame();
  manager->StartSearching();
  EXPECT_EQ(manager->activePlayerCount, 5) << "the map's own count";

  // The JSON still gives this map five racers, so a result of 4 shows that the per-map count
  // applies to battle royale only.
  manager->defaultGameMode = GameMode::fixedLap;
  manager->StartSearching();
  EXPECT_EQ(manager->activePlayerCount, 4) << "a fixed-lap race has 4 racers";

  // The panel's single-racer switch comes after the other rules and overrides the fixed-lap count.
  engine::GameObject::Create("Panel")->AddComponent<SettingsManager>()->isOnePlayer = true;
  manager->StartSearching();
  EXPECT_EQ(manager->activePlayerCount, 1);
  EXPECT_EQ(bridges.Calls("ShowPanel 2").size(), 4u) << "each normal search shows the matchmaking display";
}

TEST_F(RaceFlowSearchTest, NormalSearchWithoutAListenerDoesNothing) {
  // The normal search does its work through listeners of this event, so clearing it also removes
  // the manager's own; the unusual values set below would be overwritten if one still ran.
  GameManager::StartSearchingEvent.Clear();
  manager->gameMode = GameMode::fixedLap;
  manager->activePlayerCount = 9;
  manager->StartSearching();
  EXPECT_EQ(manager->gameMode, GameMode::fixedLap);
  EXPECT_EQ(manager->activePlayerCount, 9);
  EXPECT_FALSE(Logs().Contains("go to normal mode"));
}

TEST_F(RaceFlowSearchTest, BonusLevelRacesAloneOnTheLastNormalMapOnceASeason) {
  SeasonManager::SetCurrentSeason(3);
  PlayerPrefs::SetInt("LastBonusLevelID", 6);
  // Holding the loading screen splits the flow in two: mode, map and racer count are settled
  // before it, while the laps, the level and the once-per-season mark come after it.
  bridges.holdBonusLoading = true;
  manager->StartSearching();
  EXPECT_TRUE(manager->isBonusMode);
  EXPECT_EQ(manager->activePlayerCount, 1);
  EXPECT_EQ(manager->currentMapIndex.value, 6) << "the bonus level replays the last normal race's map";
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"ShowPanel 5", "StartLoading"}));
  EXPECT_FALSE(manager->currentLevel) << "the level waits for the loading screen";

  bridges.FinishBonusLoading();
  EXPECT_EQ(manager->gameMode, GameMode::fixedLap);
  EXPECT_EQ(manager->lapCount, 1);
  // Season 3 is stored as 2, and it is this value that refuses a second bonus level below.
  EXPECT_EQ(PlayerPrefs::GetInt("LastPlayedBonusLevelID"), 2);
  EXPECT_EQ(bridges.journal,
            (std::vector<std::string>{"ShowPanel 5", "StartLoading", "BonusLoading active false", "ShowPanel 3"}));
  EXPECT_EQ(CurrentLevelName(), "Level6(Clone)");
  EXPECT_FALSE(manager->ShouldGoBonusMode()) << "no second bonus level this season";

  // A restart gets past that mark, although the stored value still names the current season.
  manager->RestartBonusLevel();
  EXPECT_FALSE(bridges.bonusFinishPanel->ActiveSelf());
  EXPECT_TRUE(manager->isBonusMode) << "a restart races it again";
}

TEST_F(RaceFlowSearchTest, BonusLapsFallBackToTwo) {
  for (const auto& [tuned, laps] : std::vector<std::pair<int, int>>{{1, 1}, {3, 3}, {0, 2}, {-1, 2}}) {
    SeasonManager::SetCurrentSeason(3);
    // Clears the mark left by the previous pass; otherwise only the first pass would open a bonus
    // level and the rest would test normal races.
    PlayerPrefs::SetInt("LastPlayedBonusLevelID", 0);
    FirebaseController::LapCountOnBonus = tuned;
    manager->StartSearching();
    EXPECT_EQ(manager->lapCount, laps) << tuned;
  }
}

TEST_F(RaceFlowSearchTest, WorldRecordRunBuildsTheChosenMapAloneWithThreeFixedLaps) {
  Values::SetCompletedMapIDs("");
  // The map is given directly as an index from 0, so 4 builds Level4 without consulting the map
  // order.
  manager->StartGameToWorldRecord(MapIndex(4));
  EXPECT_TRUE(manager->isRecordMode);
  EXPECT_FALSE(manager->isBonusMode);
  EXPECT_EQ(manager->activePlayerCount, 1);
  EXPECT_FALSE(manager->currentLevel) << "built at the end of the frame";
  Step();
  EXPECT_EQ(manager->gameMode, GameMode::fixedLap);
  EXPECT_EQ(manager->lapCount, 3);
  EXPECT_EQ(CurrentLevelName(), "Level4(Clone)");
  // ShowPanel 2 is absent: a record run goes from loading to the race without the matchmaking
  // display.
  EXPECT_EQ(bridges.journal, (std::vector<std::string>{"ShowPanel 5", "ShowPanel 3"}));
  EXPECT_TRUE(Racer(0)->PlayerIsActive());
  EXPECT_FALSE(Racer(1)->PlayerIsActive());
  // An ordinary search has to end record mode, or the next race would still count as a record run.
  manager->StartSearching();
  EXPECT_FALSE(manager->isRecordMode);
}

}  // namespace
}  // namespace race_tests
