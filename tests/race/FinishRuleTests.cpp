/*
 * Tests who is ranked, eliminated or declared winner as racers complete laps, in battle royale and
 * in fixed-lap races. Race puts the racers into a running state, Lap raises the lap event, and the
 * game manager's reaction is read from finishedPlayers, the racers' fields and the journal of
 * bridge calls. The fixture also records each game-finished event with its time, because the
 * player's result comes at once after a loss but only after an ending of about 2.5 s after a win.
 * Simulated time therefore has to run before results is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace race_tests {
namespace {

/// Four racers (the player is racer 0) racing without a level; laps are completed by hand through the racers' lap
/// event, as the finish line does.
class FinishRuleTest : public RaceFlowFixture {
 protected:
  FinishRuleTest() {
    manager->LoadingFinished();
    finished = GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) {
      results.push_back({mode, rank, engine::Time::CurrentTimeAsDouble()});
    });
  }

  void Race(GameMode mode, int racers, int laps = 3) {
    manager->gameMode = mode;
    manager->lapCount = laps;
    manager->activePlayerCount = racers;
    if (!ground) ground = Spawn("Levels/TestLevel");
    // Covers all five racers, so those beyond the requested number are switched off even if an
    // earlier race used them.
    for (int i = 0; i < 5; ++i) {
      Controller* racer = Racer(i);
      racer->isPlayerActive = i < racers;
      racer->isGamePlaying = i < racers;
      racer->currentLapCount = 0;
      racer->playerState = PlayerState::OnGround;
      // Standing still on the track: the rules, not the running, are under test.
      racer->MoveTo(engine::Vector3(2.0f + 3.0f * static_cast<float>(i), 1, 0));
      // Kinematic bodies are not moved by gravity or contacts, so the racers stay where they were
      // put.
      racer->GetRigidbody()->SetIsKinematic(true);
    }
    Step();
  }
  /// Racer `index` completes a lap.
  void Lap(int index) {
    Controller* racer = Racer(index);
    // The count goes up before the event, so listeners see the lap as completed.
    ++racer->currentLapCount;
    Controller::LapFinishedEvent.Raise(racer);
  }
  void Laps(std::initializer_list<int> order) {
    for (int index : order) Lap(index);
  }
  /// `finishedPlayers` as racer indices.
  std::vector<int> Finished() const {
    std::vector<int> order;
    for (const auto& entry : manager->finishedPlayers) order.push_back(entry->playerID);
    return order;
  }
  std::vector<bool> Racing(int racers) {
    std::vector<bool> racing;
    for (int i = 0; i < racers; ++i) racing.push_back(Racer(i)->isGamePlaying);
    return racing;
  }

  struct Result {
    GameMode mode;
    int rank;
    double time;
  };
  std::vector<Result> results;
  // Declared after results and so destroyed before it: the subscription ends while the vector it
  // writes to still exists.
  engine::ScopedSubscription finished;
  engine::GameObject* ground = nullptr;
};

TEST_F(FinishRuleTest, BattleRoyaleThePlayerOutlastsTheField) {
  Race(GameMode::battleRoyale, 4);
  // Racers 0 and 3 have no lap yet, so two are behind and nobody is out.
  Laps({1, 2});
  EXPECT_TRUE(Finished().empty()) << "two or more behind: nothing yet";
  Lap(0);  // one behind: the last of lap 1 is out
  EXPECT_EQ(Finished(), std::vector<int>{3});
  EXPECT_EQ(Racer(3)->playerRank, 4);
  Lap(1);
  EXPECT_EQ(Finished(), std::vector<int>{3}) << "three still on lap 2 and the first crosses: two behind";
  // Racers 0 and 1 now have two laps and racer 2 has one. It is the only one behind and leaves
  // with rank 3.
  Lap(0);
  EXPECT_EQ(Finished(), (std::vector<int>{3, 2}));
  EXPECT_EQ(Racer(2)->playerRank, 3);
  EXPECT_EQ(Racing(4), (std::vector<bool>{true, true, false, false}));

  const double crossed = engine::Time::CurrentTimeAsDouble();
  bridges.journal.clear();
  Lap(0);  // lap 3 = racers - 1, ahead of the last rival
  EXPECT_EQ(Finished(), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_FALSE(Racer(1)->isGamePlaying) << "the rival behind is eliminated at once";
  EXPECT_FALSE(manager->levelComplated) << "a won battle royale leaves it clear";
  // Longer than the 2.5 s ending, so the result must have arrived by the check.
  RunSeconds(3.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].mode, GameMode::battleRoyale);
  EXPECT_EQ(results[0].rank, 1);
  EXPECT_NEAR(results[0].time - crossed, 2.5, 0.05) << "after the win ending";
  EXPECT_EQ(bridges.Calls("WinLevel").size(), 1u);
  EXPECT_EQ(bridges.Calls("LogEvent"), std::vector<std::string>{"LogEvent 0 ''"});
}

TEST_F(FinishRuleTest, BattleRoyaleThePlayerLastOnLapOneLosesAndTheOthersRaceOn) {
  Race(GameMode::battleRoyale, 4);
  const double crossed = engine::Time::CurrentTimeAsDouble();
  // After the third crossing the player is the only racer without a lap, so it is out with rank 4
  // of 4.
  Laps({1, 2, 3});
  EXPECT_EQ(Finished(), std::vector<int>{0});
  EXPECT_TRUE(manager->levelComplated);
  Step(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rank, 4);
  EXPECT_LT(results[0].time - crossed, 0.1) << "no win ending wait";
  EXPECT_EQ(bridges.Calls("LoseLevel").size(), 1u);

  bridges.journal.clear();
  // Racers 1 to 3 each had one lap. These two crossings leave only racer 3 behind, so it takes
  // rank 3.
  Laps({1, 2});  // lap 2: the third computer racer is out
  EXPECT_EQ(Finished(), (std::vector<int>{0, 3}));
  EXPECT_EQ(Racer(3)->playerRank, 3);
  Lap(1);  // lap 3: the last rival is out and the crossing racer wins
  EXPECT_EQ(Finished(), (std::vector<int>{0, 3, 2, 1}));
  EXPECT_EQ(Racer(2)->playerRank, 2);
  EXPECT_EQ(bridges.Calls("BattleRoyaleFinished").size(), 3u) << "each later elimination and the winner refresh it";
  // Runs past the length of a win ending, so a second finish raised for the computer winner would
  // have shown up.
  RunSeconds(4.0);
  EXPECT_EQ(results.size(), 1u) << "the player's result is the race's only finish";
}

TEST_F(FinishRuleTest, FixedLapsRankInFinishOrder) {
  struct Case {
    std::string what;
    std::vector<int> order;  // who completes the last lap, in order
    int rank;
    double wait;
  };
  const std::vector<Case> cases = {
      {"player third after two computer racers", {1, 2, 0, 3}, 3, 0.0},
      {"player first", {0, 3, 1, 2}, 1, 2.5},
  };
  for (const Case& c : cases) {
    Race(GameMode::fixedLap, 4);
    // Race does not clear the manager's finishing order or its completed flag, so the second case
    // has to do it.
    manager->finishedPlayers.clear();
    manager->levelComplated = false;
    results.clear();
    bridges.journal.clear();
    // Two of the three laps for everyone; the last one is then run in the order of the case.
    for (int lap = 0; lap < 2; ++lap) Laps({0, 1, 2, 3});
    EXPECT_TRUE(Finished().empty()) << c.what << ": a crossing short of the laps changes nothing";
    double crossed = 0.0;
    for (int index : c.order) {
      // The wait counts from the player's own crossing, not from that of the last racer.
      if (index == 0) crossed = engine::Time::CurrentTimeAsDouble();
      Lap(index);
    }
    EXPECT_EQ(Finished(), c.order) << c.what;
    EXPECT_TRUE(manager->levelComplated) << c.what;
    EXPECT_EQ(bridges.Calls("FixedRaceFinish").size(), 4u) << c.what;
    RunSeconds(3.0);
    ASSERT_EQ(results.size(), 1u) << c.what;
    EXPECT_EQ(results[0].rank, c.rank) << c.what;
    EXPECT_NEAR(results[0].time - crossed, c.wait, 0.1) << c.what;
    EXPECT_EQ(bridges.Calls(c.rank == 1 ? "WinLevel" : "LoseLevel").size(), 1u) << c.what;
  }
}

TEST_F(FinishRuleTest, ALoneBattleRoyaleRacerIsNotEliminatedByItsOwnFirstLap) {
  Race(GameMode::battleRoyale, 1);
  // With nobody else in the race no one is ever behind. Two laps end nothing, and the third, the
  // lap count given to Race, wins.
  Laps({0, 0});
  EXPECT_TRUE(Racer(0)->isGamePlaying);
  EXPECT_TRUE(Finished().empty());
  Lap(0);
  EXPECT_EQ(Finished(), std::vector<int>{0});
  RunSeconds(3.0);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rank, 1);
  EXPECT_EQ(bridges.Calls("WinLevel").size(), 1u) << "the win, not an elimination at rank 1";
}

TEST_F(FinishRuleTest, TheFinishSequenceWaitsForTheGround) {
  Race(GameMode::fixedLap, 2, 1);
  Racer(0)->playerState = PlayerState::OnAir;
  Racer(0)->isGamePlaying = false;  // keeps the state probe from landing it
  Lap(0);
  // Longer than a win ending, so a sequence that ignored the air state would have finished by now.
  RunSeconds(3.0);
  EXPECT_TRUE(results.empty());
  Racer(0)->playerState = PlayerState::OnGround;
  // Just over the 2.5 s ending, counted from the landing.
  RunSeconds(2.6);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].rank, 1);
}

}  // namespace
}  // namespace race_tests
