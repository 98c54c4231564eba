/*
 * Drives a racer against one upright ladder and checks how a climb starts, runs and ends: by the
 * exit volume, a jump, a direct exit call or a reset. The fixture builds the ladder, and several
 * tests let a racer run into it and step the simulation until the climb begins. The others ask the
 * ladder for a projection or call StartLadder from a chosen spot. The racer's speed multiplier
 * ties the tests together: entry multiplies the ladder's factor in, and leaving has to take it out
 * again.
 */
#include <gtest/gtest.h>

#include "ObstacleFixture.h"
#include "race/obstacles/LadderControl.h"
#include "race/obstacles/LadderExit.h"
#include "race/obstacles/LadderPlatform.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// A ladder line at x = 10.5 from the ground to y = 8, its volume from x = 8.5 to 11.5, and an exit volume near
/// the top on the climbing side.
class LadderTest : public ObstacleFixture {
 protected:
  LadderTest() {
    ladder = Volume("Ladder", Vector3(10, 4, 0), Vector3(3, 8, 4))->AddComponent<LadderPlatform>();
    ladder->startPosition = Marker("LadderStart", Vector3(10.5f, 0, 0))->GetTransform();
    ladder->finishPosition = Marker("LadderFinish", Vector3(10.5f, 8, 0))->GetTransform();
    ladder->ladderMultiplier = 1.5f;
    // Centred on x = 9.6 because a climber held 0.9 from the line at 10.5 passes there; the volume
    // spans y = 7 to 8.
    Volume("LadderTop", Vector3(9.6f, 7.5f, 0), Vector3(2, 1, 4))->AddComponent<LadderExit>();
  }

  Controller* ClimbingRacer() {
    Controller* racer = RaceFrom(Vector3(0, 1, 0));
    StepUntil([&] { return racer->GetState() == PlayerState::OnLadder; });
    return racer;
  }

  LadderPlatform* ladder = nullptr;
};

TEST_F(LadderTest, ClosestPointIsTheUnclampedProjectionInTheRacePlane) {
  EXPECT_TRUE(Vector3::Approximately(ladder->GetClosestPoint(Vector3(7, 3, 5)), Vector3(10.5f, 3, 0), 1e-4f));
  EXPECT_TRUE(Vector3::Approximately(ladder->GetClosestPoint(Vector3(7, 12, 0)), Vector3(10.5f, 12, 0), 1e-4f))
      << "beyond the top end: on the line's extension";
  EXPECT_EQ(ladder->GetLadderDirection(), Vector3::up);
}

TEST_F(LadderTest, RacerClimbsBesideTheLineAndLeavesAtTheExitMarker) {
  Controller* racer = ClimbingRacer();
  EXPECT_NEAR(Position(racer).x, 10.5f - 0.9f, 1e-3f) << "kept 0.9 from the ladder line";
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::up);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.5f);
  EXPECT_EQ(racer->GetLastPlatform(), ladder);

  StepFixed(3);
  // 8 times 1.5 is 12. Three steps of gravity at 40 would have taken 2.4 off that, so the
  // tolerance also proves gravity is off.
  EXPECT_NEAR(Velocity(racer).y, 8.0f * 1.5f, 1e-3f) << "run speed times the ladder factor, no gravity";
  EXPECT_NEAR(Position(racer).x, 10.5f - 0.9f, 1e-3f);

  StepUntil([&] { return racer->GetState() != PlayerState::OnLadder; });
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_GT(Position(racer).y, 5.5f) << "left at the exit volume near the top";
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::up) << "the exit keeps the ladder direction";

  // Still inside the ladder volume in the air: the ladder is the racer's last platform and refuses it.
  racer->GetComponent<LadderControl>()->StartLadder(ladder);
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  StepFixed(2);
  EXPECT_NE(racer->GetState(), PlayerState::OnLadder);
}

TEST_F(LadderTest, TapOnlyDetachesWithoutImpulse) {
  Controller* racer = ClimbingRacer();
  StepFixed(5);
  // Read before the jump, because one 0.02 s step under a gravity of 40 must lower exactly this
  // speed by 0.8.
  const float climbSpeed = Velocity(racer).y;
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
  EXPECT_FALSE(racer->IsDoubleJumped()) << "no air jump used";
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).y, climbSpeed - 40.0f * 0.02f, 1e-3f) << "only gravity acted: no jump impulse";
}

TEST_F(LadderTest, RefusesRacersTooCloseToTheLineOrAboveIt) {
  Controller* racer = RaceFrom(Vector3(-5, 1, 0));
  auto* control = racer->GetComponent<LadderControl>();
  racer->MoveTo(Vector3(10.0f, 1, 0));  // 0.5 from the line
  control->StartLadder(ladder);
  EXPECT_NE(racer->GetState(), PlayerState::OnLadder);

  // The line now runs from (10.5, 0) to (14, 8). The point on it closest to (12, 8.5) is about
  // (13.9, 7.7), so the racer is above it, and at about 2 m away it is not refused for being too
  // close.
  ladder->finishPosition->SetPosition(Vector3(14.0f, 8, 0));  // slanted, so a racer can sit above the line
  racer->MoveTo(Vector3(12.0f, 8.5f, 0));
  control->StartLadder(ladder);
  EXPECT_NE(racer->GetState(), PlayerState::OnLadder);

  racer->canInteraction = false;
  racer->MoveTo(Vector3(8.0f, 1, 0));
  control->StartLadder(ladder);
  EXPECT_NE(racer->GetState(), PlayerState::OnLadder);
}

TEST_F(LadderTest, ExitUndoesTheEntryFactorWhateverChangedItBetween) {
  Controller* racer = ClimbingRacer();
  // The multiplier goes from 1.5 to 4.5, and dividing the ladder's 1.5 out leaves 3. An exit that
  // set it to 1 would lose the other factor.
  racer->speedMultiplier *= 3.0f;  // e.g. a speed area on the way
  racer->GetComponent<LadderControl>()->ExitLadder();
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 3.0f);
}

TEST_F(LadderTest, ResetMidClimbPutsTheRacerBackOnTheGround) {
  Controller* racer = ClimbingRacer();
  racer->ResetPlayer();
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
}

}  // namespace
}  // namespace race_tests
