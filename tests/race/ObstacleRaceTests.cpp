/*
 * Runs three computer racers over a whole obstacle course and checks that each completes one lap
 * and passes through six ride states. The course and racers are spawned, the level-created and
 * game-started events are raised in that order, and the engine then runs while state changes are
 * recorded for the checks and their messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RacerFixture.h"
#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace race_tests {
namespace {

using engine::Vector3;

class ObstacleRaceTest : public RacerFixture {};

TEST_F(ObstacleRaceTest, HardestComputerRacersFinishTheObstacleCourse) {
  engine::Random::Seed(7);
  engine::GameObject* course = Spawn("Levels/Test/ObstacleCourse");
  ASSERT_NE(course, nullptr);
  level = course->GetComponent<Level>();
  std::vector<Controller*> racers;
  for (int i = 0; i < 3; ++i) racers.push_back(SpawnRacer(true));
  Step();
  for (Controller* racer : racers) racer->SetActivePlayer();
  GameManager::LevelCreatedEvent.Raise(level);
  for (size_t i = 0; i < racers.size(); ++i) {
    // Staggers the racers at x = 0, -2 and -4, so no two start at the same spot.
    racers[i]->MoveTo(Vector3(-2.0f * static_cast<float>(i), 1, 0));
    racers[i]->SetAIHardness(100);
  }
  GameManager::GameStartedEvent.Raise(level);

  std::vector<PlayerState> seen[3];
  // Keeps a state only when it differs from the racer's last one, so 1, 1, 2, 1 becomes 1, 2, 1.
  auto note = [&] {
    for (size_t i = 0; i < racers.size(); ++i) {
      const PlayerState state = racers[i]->GetState();
      if (seen[i].empty() || seen[i].back() != state) seen[i].push_back(state);
    }
  };
  const bool finished = Engine().RunUntil(
      [&] {
        // Recording comes before the lap test, whose early return would otherwise skip it, so the
        // final frame is noted too.
        note();
        for (Controller* racer : racers) {
          if (racer->GetLapCount() < 1) return false;
        }
        return true;
      },
      60 * 60);
  for (size_t i = 0; i < racers.size(); ++i) {
    std::string trail;
    for (PlayerState state : seen[i]) trail += std::to_string(static_cast<int>(state)) + " ";
    EXPECT_EQ(racers[i]->GetLapCount(), 1) << "racer " << i << " at x " << racers[i]->GetTransform()->Position().x
                                           << ", y " << racers[i]->GetTransform()->Position().y << ", states " << trail;
    for (PlayerState ride : {PlayerState::OnLadder, PlayerState::OnZipline, PlayerState::OnPole, PlayerState::OnRope,
                             PlayerState::OnAirBoots, PlayerState::OnSwing}) {
      EXPECT_NE(std::find(seen[i].begin(), seen[i].end(), ride), seen[i].end())
          << "racer " << i << " never rode state " << static_cast<int>(ride) << "; states " << trail;
    }
  }
  EXPECT_TRUE(finished) << "every racer finishes within a minute";
}

}  // namespace
}  // namespace race_tests
