/*
 * Checks how a racer grabs a pole, slides down it and leaves it, by running off at the bottom, by
 * jumping or by a reset. The fixture's constructor builds a new pole for each test, so a test may
 * change its settings before a racer arrives. Sliding brings a racer to the moment of the grab,
 * where several tests begin.
 */
#include <gtest/gtest.h>

#include "ObstacleFixture.h"
#include "race/obstacles/PoleControl.h"
#include "race/obstacles/PolePlatform.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// A pole at x = 10 from the ground to y = 10.
class PoleTest : public ObstacleFixture {
 protected:
  PoleTest() {
    pole = Volume("Pole", Vector3(10, 5, 0), Vector3(2, 10, 4))->AddComponent<PolePlatform>();
    pole->poleType = PolePlatform::PoleType::Dance;
    pole->downGravity = 30.0f;
    pole->SetExitForce(Vector3(6, 12, 0));
    pole->exitDirection = Vector3::right;
    pole->disabledXVelocity = true;
  }
  /// A racer dropped beside the pole, moving left into it.
  Controller* Sliding() {
    // The pole's box spans x from 9 to 11, so the racer starts 1.5 outside its right edge, high
    // enough to leave a long slide.
    Controller* racer = RaceFrom(Vector3(12.5f, 8, 0), Vector3::left);
    StepUntil([&] { return racer->GetState() == PlayerState::OnPole; });
    return racer;
  }

  PolePlatform* pole = nullptr;
};

TEST_F(PoleTest, RacerSnapsOntoThePoleSlidesDownAndRunsOffAlongTheExitDirection) {
  Controller* racer = Sliding();
  const float height = Position(racer).y;
  EXPECT_FLOAT_EQ(Position(racer).x, 10.0f) << "moved sideways onto the pole";
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::down);
  EXPECT_EQ(racer->GetLastPlatform(), pole);

  RunSeconds(0.2);
  EXPECT_EQ(racer->GetState(), PlayerState::OnPole);
  EXPECT_LT(Position(racer).y, height);
  EXPECT_NEAR(Position(racer).x, 10.0f, 1e-3f);

  StepUntil([&] { return racer->GetState() != PlayerState::OnPole; });
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
  EXPECT_LT(Position(racer).y, 1.2f);
  RunSeconds(0.5);
  EXPECT_GT(Position(racer).x, 11.0f) << "runs off to the right";
}

TEST_F(PoleTest, HeavierRacerSlidesMoreSlowly) {
  auto drop = [&](float mass) {
    Controller* racer = RaceFrom(Vector3(12.5f, 8, 0), Vector3::left);
    racer->GetRigidbody()->SetMass(mass);
    StepUntil([&] { return racer->GetState() == PlayerState::OnPole; });
    // Timing starts at the grab, so the approach does not blur the comparison.
    const double seconds = SecondsUntil([&] { return racer->GetState() != PlayerState::OnPole; });
    racer->GetGameObject()->SetActive(false);
    return seconds;
  };
  const double light = drop(1.0f);
  const double heavy = drop(3.0f);
  // Rules out the -1 of a timeout; the next check then covers the heavy racer too, since it must
  // exceed a positive number.
  EXPECT_GT(light, 0.0);
  EXPECT_GT(heavy, light * 1.4);
}

TEST_F(PoleTest, TapLaunchesWithTheExitImpulseFromAStandstill) {
  Controller* racer = Sliding();
  RunSeconds(0.1);
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
  EXPECT_TRUE(racer->moveForceDisabled);
  StepFixed(1);
  // The slide's pull of the frame before the tap still acts once.
  EXPECT_NEAR(Velocity(racer).x, 6.0f, 1e-3f);
  // One step of 0.02 s at 40 takes 0.8 off the launch speed of 12, leaving 11.2; the tolerance
  // makes room for the leftover pull.
  EXPECT_NEAR(Velocity(racer).y, 12.0f - 40.0f * 0.02f, 0.7f);
  RunSeconds(0.3);
  EXPECT_NE(racer->GetState(), PlayerState::OnPole);
  // Calling this directly bypasses the trigger, so the refusal has to come from the control
  // itself.
  racer->GetComponent<PoleControl>()->StartPole(pole);
  EXPECT_NE(racer->GetState(), PlayerState::OnPole) << "the pole is the last platform";
}

TEST_F(PoleTest, GrabbedOnTheGroundItLeavesAtOnce) {
  pole->exitDirection = Vector3(1, 0.5f, 0);  // told apart from the run direction
  Controller* racer = RaceFrom(Vector3(5, 1, 0));
  // Stops on the first frame past the pole's left edge at 9. A racer that was merely running would
  // still be near 9, so finding it at 10 shows the snap.
  StepUntil([&] { return Position(racer).x > 9.0f; });
  EXPECT_NEAR(Position(racer).x, 10.0f, 0.2f) << "snapped onto the pole";
  EXPECT_NEAR(Position(racer).y, 1.0f, 0.05f) << "no sliding";
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3(1, 0.5f, 0));
}

TEST_F(PoleTest, JumpPreviewStartsFromThePolesWorldPosition) {
  EXPECT_EQ(pole->GetStartPosition(), Vector3(10, 5, 0));
  EXPECT_EQ(pole->GetFinishPosition(), Vector3(10, 15, 0)) << "box height times the y scale above";
  EXPECT_EQ(pole->GetJumpPosition(), Vector3(10, 10, 0));
}

TEST_F(PoleTest, ResetMidSlideStopsThePull) {
  Controller* racer = Sliding();
  racer->ResetPlayer();
  StepFixed(1);  // the pull already added in the frames before the reset still acts once
  // Clears the speed left from the slide, which would carry the racer down even without a pull.
  // Over the next ten steps, 0.2 s, a gravity of 40 would drop it about 0.8, far beyond the 0.05
  // allowed.
  racer->GetRigidbody()->SetVelocity(Vector3::zero);
  const float height = Position(racer).y;
  StepFixed(10);
  EXPECT_NEAR(Position(racer).y, height, 0.05f) << "no pull (and no racing gravity) after the reset";
}

}  // namespace
}  // namespace race_tests
