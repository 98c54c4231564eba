/*
 * Brings a racer and the test level into a running race and then moves time on. StartRacing spawns
 * a level only when none is held, and it sets the racer's move direction last, after the
 * race-started event has gone out. The stepping helpers both run whole frames and give up after a
 * limit.
 */
#include "RacerFixture.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "race/flow/GameManager.h"

namespace race_tests {

Controller* RacerFixture::SpawnRacer(bool computer) {
  engine::GameObject* object = Spawn(computer ? "Racers/AiRacer" : "Racers/Racer");
  return object ? object->GetComponent<Controller>() : nullptr;
}

Level* RacerFixture::SpawnLevel() {
  engine::GameObject* object = Spawn("Levels/TestLevel");
  level = object ? object->GetComponent<Level>() : nullptr;
  return level;
}

void RacerFixture::StartRacing(Controller* racer, const engine::Vector3& position, const engine::Vector3& direction) {
  if (!level) SpawnLevel();
  Step();  // set-up frame: the racer chooses its model at its end
  racer->SetActivePlayer();
  GameManager::LevelCreatedEvent.Raise(level);
  racer->MoveTo(position);
  racer->SetStartDirection(direction);
  GameManager::GameStartedEvent.Raise(level);
  racer->moveDirection = direction;
}

void RacerFixture::StepFixed(int count) {
  const long target = FixedSteps() + count;
  // The guard keeps a fixed clock that does not advance from hanging the test: for count 40 it
  // allows 410 frames.
  for (int guard = 0; FixedSteps() < target && guard < 10 * count + 10; ++guard) Step();
}

void RacerFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  EXPECT_TRUE(Engine().RunUntil(done, maxFrames)) << "condition not reached in " << maxFrames << " frames";
}

}  // namespace race_tests
