/*
 * Season progress is driven by finishing races with a given rank and then making the player's
 * choice on the finish screen. A win stores the new stage or season at once, but the completion or
 * failure of a season is announced only after the choice, which is picked up in a later frame. The
 * fixture writes the manager's events into one list as text, so the tests check both their content
 * and their order. Progress is set before each finish, as the cases share one SeasonManager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "race/progress/Values.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

class SeasonTest : public RaceFlowFixture {
 protected:
  SeasonTest() : seasons(SeasonManager::Instance()) {
    seasons.ResetForTests();
    seasons.Initialize();
    // Loading finishes before the listeners below are added, so nothing announced during set-up
    // ends up in the event list.
    manager->LoadingFinished();      // default thresholds: 1 stage in season 1, 2 in season 2, 3 from season 3
    bridges.holdMatchmaking = true;  // choices that search again do not start races here
    seasons.OnSeasonCompleted.Subscribe(
        [this](int season) { events.push_back("completed " + std::to_string(season)); });
    seasons.OnSeasonFailed.Subscribe([this](int season) { events.push_back("failed " + std::to_string(season)); });
    seasons.OnStageCompleted.Subscribe([this](int stage) { events.push_back("stage " + std::to_string(stage)); });
    seasons.OnGameFinishProcessed.Subscribe(
        [this](GameMode, int rank) { events.push_back("processed " + std::to_string(rank)); });
  }
  // The listeners capture this fixture, but the manager is a singleton that outlives it. The reset
  // runs in the destructor body, before the event list is destroyed.
  ~SeasonTest() override { seasons.ResetForTests(); }

  /// Stored progress; the race is a normal one (a choice that searched again may have picked a bonus level).
  void Progress(int season, int stage) {
    manager->isBonusMode = false;
    manager->isRecordMode = false;
    SeasonManager::SetCurrentSeason(season);
    SeasonManager::SetCurrentStage(stage);
  }
  // Raises the finish event directly, with the current game mode, so no race has to be run. Rank 1
  // is a win; the tests use 2 and 3 for a loss.
  void Finish(int rank) { GameManager::GameFinishedEvent.Raise(manager->gameMode, rank); }
  /// The player's choice on the finish screen, then two frames for the wait to take it.
  void Choose(UserActionOnFinish action) {
    manager->SetUserActionOnFinish(action);
    Step(2);
  }
  std::pair<int, int> Stored() const { return {SeasonManager::CurrentSeason(), SeasonManager::CurrentStage()}; }

  SeasonManager& seasons;
  std::vector<std::string> events;
};

// Season 2 needs two stages, so a win at stage 1 moves the store to season 3, stage 0, while a win
// at stage 0 only reaches stage 1. The last case shows that an unconfirmed season still advances
// in the store but is never announced.
TEST_F(SeasonTest, WinsCompleteStagesAndAConfirmedSeason) {
  struct Case {
    std::string what;
    int season, stage;
    UserActionOnFinish choice;
    GameFinishState state;
    std::pair<int, int> after;
    std::vector<std::string> events;
  };
  const std::vector<Case> cases = {
      {"first win of a fresh installation, confirmed",
       1,
       0,
       UserActionOnFinish::CompleteSeason,
       GameFinishState::SeasonCompleted,
       {2, 0},
       {"stage 1", "processed 1", "completed 2"}},
      {"confirmed by leaving",
       1,
       0,
       UserActionOnFinish::Exit,
       GameFinishState::SeasonCompleted,
       {2, 0},
       {"stage 1", "processed 1", "completed 2"}},
      {"season 2, second stage",
       2,
       1,
       UserActionOnFinish::CompleteSeason,
       GameFinishState::SeasonCompleted,
       {3, 0},
       {"stage 2", "processed 1", "completed 3"}},
      {"season 2, first stage",
       2,
       0,
       UserActionOnFinish::NextLevel,
       GameFinishState::LevelCompleted,
       {2, 1},
       {"stage 1", "processed 1"}},
      {"a completed season not confirmed",
       3,
       2,
       UserActionOnFinish::TryAgain,
       GameFinishState::SeasonCompleted,
       {4, 0},
       {"stage 3", "processed 1"}},
  };
  for (const Case& c : cases) {
    Progress(c.season, c.stage);
    events.clear();
    bridges.journal.clear();
    manager->currentMapIndex = MapIndex(c.season + 4);
    Finish(1);
    EXPECT_EQ(seasons.GameFinishState, c.state) << c.what;
    EXPECT_EQ(Stored(), c.after) << c.what << ": stored at once";
    Step(3);
    // Three frames without a choice must not bring the completion, so one event fewer is expected
    // when the list ends with it. Cases without a completion already have all their events here.
    EXPECT_EQ(events.size(), c.events.size() - (c.events.back().starts_with("completed") ? 1 : 0))
        << c.what << ": the completion waits for the player";
    Choose(c.choice);
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_EQ(manager->UserActionOnFinish(), UserActionOnFinish::Nothing) << c.what << ": the choice is consumed";
    if (c.state == GameFinishState::SeasonCompleted) {
      // The finished map is listed as completed even when the player did not confirm the season.
      const std::vector<MapIndex> completed = Values::GetCompletedMapIDs();
      EXPECT_NE(std::find(completed.begin(), completed.end(), MapIndex(c.season + 4)), completed.end()) << c.what;
      // The bridge gets the number of the season just finished, while the event carries the one
      // that begins: "CompletedLevel 1" goes with "completed 2". Clearing the journal for each
      // case lets this demand exactly one call.
      EXPECT_EQ(bridges.Calls("CompletedLevel"), std::vector<std::string>{"CompletedLevel " + std::to_string(c.season)})
          << c.what;
    }
  }
}

TEST_F(SeasonTest, ALostRaceFailsTheSeasonOnlyWhenThePlayerLeaves) {
  struct Case {
    std::string what;
    UserActionOnFinish choice;
    bool rewardedStatus;
    int stageAfter;
    std::vector<std::string> events;
  };
  // The two numbers differ in meaning although both are 3: "processed 3" gives the rank and
  // "failed 3" the season.
  const std::vector<Case> cases = {
      {"try again keeps the stage", UserActionOnFinish::TryAgain, true, 1, {"processed 3"}},
      {"leaving resets it", UserActionOnFinish::Exit, true, 0, {"processed 3", "failed 3"}},
      {"leaving without the season flag keeps it", UserActionOnFinish::Exit, false, 1, {"processed 3"}},
  };
  for (const Case& c : cases) {
    FirebaseController::SeasonRewardedStatus = c.rewardedStatus;
    Progress(3, 1);
    events.clear();
    Finish(3);
    EXPECT_EQ(seasons.GameFinishState, GameFinishState::Failed) << c.what;
    Step(3);
    Choose(c.choice);
    EXPECT_EQ(SeasonManager::CurrentStage(), c.stageAfter) << c.what;
    EXPECT_EQ(events, c.events) << c.what;
    // A listener left behind would also react to the choice after the next race.
    EXPECT_EQ(manager->setPlayerAction.ListenerCount(), 0u) << c.what << ": the listener leaves after a choice";
    EXPECT_EQ(manager->UserActionOnFinish(), UserActionOnFinish::Nothing) << c.what << ": the choice is consumed";
  }
}

TEST_F(SeasonTest, AStaleChoiceFromALostRaceNeverConfirmsALaterSeason) {
  for (const UserActionOnFinish stale : {UserActionOnFinish::TryAgain, UserActionOnFinish::Exit}) {
    // With the flag off, leaving raises no "failed" event, so the same event list fits both stale
    // choices.
    FirebaseController::SeasonRewardedStatus = false;
    Progress(1, 0);
    events.clear();
    Finish(2);
    Choose(stale);

    Finish(1);  // completes season 1
    ASSERT_EQ(seasons.GameFinishState, GameFinishState::SeasonCompleted);
    // Five frames give a leftover choice time to be taken; it would show up as an early "completed
    // 2".
    Step(5);
    EXPECT_EQ(events, (std::vector<std::string>{"processed 2", "stage 1", "processed 1"}))
        << "after " << static_cast<int>(stale) << " nothing is confirmed before the player chooses";
    Choose(UserActionOnFinish::CompleteSeason);
    EXPECT_EQ(events.back(), "completed 2");
  }
}

// Each season takes its own number of stages from the count until the rest fits. Season 3 needs 3,
// so 5 leaves 2 in season 4. From season 1, a count of 4 loses 1 and then 2, which leaves stage 1
// of season 3, with one event for each season passed.
TEST_F(SeasonTest, LoadingRollsAnOverfullStageCountIntoTheNextSeasons) {
  Progress(3, 5);
  GameManager::LoadingFinishedEvent.Raise();
  EXPECT_EQ(Stored(), (std::pair<int, int>{4, 2}));
  EXPECT_EQ(events, std::vector<std::string>{"completed 4"});

  Progress(1, 4);  // 1 in season 1, 2 in season 2: stage 1 of season 3
  events.clear();
  manager->LoadingFinished();
  EXPECT_EQ(Stored(), (std::pair<int, int>{3, 1}));
  EXPECT_EQ(events, (std::vector<std::string>{"completed 2", "completed 3"}));
}

TEST_F(SeasonTest, BonusLevelsAndWorldRecordRunsLeaveTheSeasonAlone) {
  for (const int rank : {1, 2}) {
    for (const bool bonus : {true, false}) {
      Progress(2, 1);
      // This state is a marker: at season 2, stage 1, a counted win would set SeasonCompleted and
      // a counted loss Failed. Finding it unchanged shows that the finish was ignored for both
      // ranks.
      seasons.GameFinishState = GameFinishState::LevelCompleted;
      manager->isBonusMode = bonus;
      manager->isRecordMode = !bonus;
      events.clear();
      Finish(rank);
      Step(2);
      EXPECT_EQ(Stored(), (std::pair<int, int>{2, 1}));
      EXPECT_EQ(seasons.GameFinishState, GameFinishState::LevelCompleted);
      EXPECT_TRUE(events.empty());
      EXPECT_EQ(manager->setPlayerAction.ListenerCount(), 0u);
    }
  }
}

}  // namespace
}  // namespace race_tests
