/*
 * Drives races through the race flow and checks what they leave behind: the result event, the
 * finishing order, the season stage and the computer racers' level. The fixture puts one loop
 * course in the manager's level list and collects results from a static finish event; RunRace then
 * sets the speeds, starts the search and runs the engine until a result arrives. Differing speeds
 * settle the order in advance, so exact ranks can be expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFlowFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "race/ai/AILevels.h"
#include "race/level/Level.h"
#include "race/pieces/ForceArea.h"
#include "race/seasons/SeasonManager.h"
#include "race/tuning/FirebaseController.h"

namespace race_tests {
namespace {

/// Whole races through the race flow on a flat loop course, with racers of fixed, different speeds and no taps.
class RaceScenarioTest : public RaceFlowFixture {
 protected:
  // A fatal assertion cannot be used in a constructor, so a failed load is reported as a non-fatal
  // failure and leaves `course` null.
  RaceScenarioTest() {
    std::shared_ptr<engine::Template> course;
    try {
      course = engine::Resources::LoadChecked<engine::Template>("Levels/Test/LoopCourse");
    } catch (const std::exception& error) {
      ADD_FAILURE() << error.what();
    }
    EXPECT_NE(course, nullptr);
    manager->levels = {course};
    finished = GameManager::GameFinishedEvent.SubscribeScoped(
        [this](GameMode mode, int rank) { results.emplace_back(mode, rank); });
  }

  /// Runs one race from the search to the player's result and a few seconds on; the racers run at `speeds`.
  void RunRace(const std::vector<float>& speeds) {
    manager->LoadingFinished();
    for (size_t i = 0; i < speeds.size(); ++i) Racer(static_cast<int>(i))->moveSpeed = speeds[i];
    AILevels::Instance().SetCurrentAILevel(40);
    // Read back after the set, so the tests compare with the level in force when the search
    // starts.
    aiLevelBefore = AILevels::Instance().CurrentAILevel();
    manager->StartSearching();
    ASSERT_TRUE(manager->currentLevel) << "the course was built";
    EXPECT_TRUE(Engine().RunUntil([&] { return !results.empty(); }, 60 * 60)) << "the player's result within a minute";
    // The extra time also lets `finishedPlayers` fill up behind the player, and a second result
    // event would show, since both race tests expect exactly one.
    RunSeconds(10.0);  // the others race on
  }
  // A battle royale lists the racers as they drop out, so the winner is last; a fixed lap race
  // lists them as they finish, so the winner is first.
  std::vector<std::string> FinishOrder() const {
    std::vector<std::string> names;
    for (const auto& entry : manager->finishedPlayers) names.push_back(entry->GetGameObject()->Name());
    return names;
  }

  std::vector<std::pair<GameMode, int>> results;
  // Declared after `results`, so it is destroyed before the vector its handler writes to.
  engine::ScopedSubscription finished;
  int aiLevelBefore = 0;
};

TEST_F(RaceScenarioTest, TheFastestPlayerOutlastsABattleRoyaleAndCompletesTheSeason) {
  FirebaseController::ClassicModeOn = false;
  RunRace({10.0f, 9.0f, 8.0f, 7.0f});
  ASSERT_EQ(manager->activePlayerCount, 4);
  EXPECT_EQ(FinishOrder(), (std::vector<std::string>{"Ai3", "Ai2", "Ai1", "Player"})) << "the last of each lap is out";
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], std::make_pair(GameMode::battleRoyale, 1));
  EXPECT_EQ(Racer(3)->playerRank, 4);
  EXPECT_EQ(Racer(2)->playerRank, 3);
  EXPECT_EQ(SeasonManager::CurrentSeason(), 2) << "season 1 has one stage";
  EXPECT_EQ(SeasonManager::CurrentStage(), 0);
  EXPECT_EQ(SeasonManager::Instance().GameFinishState, GameFinishState::SeasonCompleted);
  EXPECT_EQ(AILevels::Instance().CurrentAILevel(), aiLevelBefore + AILevels::Instance().IncreaseAmount());
}

// At 8.5 against 9.5 the player comes second, which counts as failed: the season stays at its
// first stage and the computer level drops by DecreaseAmount.
TEST_F(RaceScenarioTest, AFixedLapRaceRanksThePlayerBehindAFasterComputerRacer) {
  FirebaseController::ClassicModeOn = true;
  RunRace({8.5f, 9.5f, 7.5f, 7.0f});
  ASSERT_EQ(manager->gameMode, GameMode::fixedLap);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], std::make_pair(GameMode::fixedLap, 2));
  EXPECT_EQ(FinishOrder(), (std::vector<std::string>{"Ai1", "Player", "Ai2", "Ai3"}));
  EXPECT_EQ(Racer(0)->playerRank, 2) << "the live ranking had the player second when it finished";
  EXPECT_EQ(SeasonManager::CurrentSeason(), 1);
  EXPECT_EQ(SeasonManager::CurrentStage(), 0);
  EXPECT_EQ(SeasonManager::Instance().GameFinishState, GameFinishState::Failed);
  EXPECT_EQ(AILevels::Instance().CurrentAILevel(), aiLevelBefore - AILevels::Instance().DecreaseAmount());
}

TEST_F(RaceScenarioTest, ALevelWithDataThePiecesWouldDivideByIsRefused) {
  // The course is instantiated first, so the zero multiplier goes into a new template built from
  // the copy.
  engine::GameObject* root = engine::Instantiate(*manager->levels.front().Get(), engine::Template::PrototypeParent());
  engine::GameObject* area = engine::GameObject::Create("NoJumpArea", root->GetTransform());
  auto* volume = area->AddComponent<engine::BoxCollider>();
  volume->SetIsTrigger(true);
  area->AddComponent<ForceArea>()->jumpMultiplier = 0.0f;
  manager->levels = {std::make_shared<engine::Template>(root)};
  manager->LoadingFinished();
  manager->StartSearching();
  EXPECT_FALSE(manager->currentLevel);
  EXPECT_TRUE(Logs().Contains("refused: ForceArea 'NoJumpArea'"));
  RunSeconds(5.0);
  EXPECT_TRUE(results.empty());
}

}  // namespace
}  // namespace race_tests
