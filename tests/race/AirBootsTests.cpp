/*
 * Runs a racer onto an air boots pad and checks the hover, the pull to the centre, the launch on a
 * tap and the stop on a reset. The pad's forces and exit impulse are set once in the fixture, and
 * the expected heights and speeds follow from them. Most tests begin by letting the racer run
 * until the pad has caught it; one starts the hover by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ObstacleFixture.h"
#include "race/obstacles/AirBootsControl.h"
#include "race/obstacles/AirBootsPlatform.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// A pad centred at x = 12 on the ground, a unit box scaled to 4 × 1 × 4: hover height 0.5 + 0.5 + 1.2 = 2.2.
class AirBootsTest : public ObstacleFixture {
 protected:
  AirBootsTest() {
    engine::GameObject* object = Volume("Pad", Vector3(12, 0.5f, 0), Vector3(1, 1, 1));
    object->GetTransform()->SetLocalScale(Vector3(4, 1, 4));
    pad = object->AddComponent<AirBootsPlatform>();
    pad->SetForces(40.0f, 20.0f, 60.0f);
    pad->exitDirection = Vector3(8, 14, 0);
    pad->disabledXVelocity = true;
  }
  // Starts the racer at x = 0, short of the pad's near edge at x = 10, and steps until the state
  // changes. It returns just after the catch, so the racer has not yet settled.
  Controller* Hovering() {
    Controller* racer = RaceFrom(Vector3(0, 1, 0));
    StepUntil([&] { return racer->GetState() == PlayerState::OnAirBoots; });
    return racer;
  }

  AirBootsPlatform* pad = nullptr;
};

TEST_F(AirBootsTest, RacerRisesToTheHoverHeightOverThePadCentreAndStaysThere) {
  Controller* racer = Hovering();
  auto* control = racer->GetComponent<AirBootsControl>();
  EXPECT_FLOAT_EQ(control->exitPosition, 2.2f);
  EXPECT_EQ(racer->GetLastPlatform(), pad);

  RunSeconds(3.0);
  EXPECT_EQ(racer->GetState(), PlayerState::OnAirBoots);
  EXPECT_LT(std::fabs(Position(racer).x - 12.0f), 0.5f) << "pulled to the centre line and held there";
  EXPECT_EQ(Velocity(racer).x, 0.0f);
  float low = 1e9f, high = -1e9f;
  // Watches 120 frames after the hover has had 3 seconds to settle. The highest point must pass
  // 2.2, while the lowest must stay between 1.2 and 2.6.
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    low = std::min(low, Position(racer).y);
    high = std::max(high, Position(racer).y);
  }
  EXPECT_GT(high, 2.2f) << "bobs around the hover height";
  EXPECT_LT(low, 2.6f);
  EXPECT_GT(low, 1.2f) << "never sinks back to the ground";
  EXPECT_LT(high, 4.0f);
}

TEST_F(AirBootsTest, CentrePullPointsTheSpeedTowardTheCentreWithoutFlippingIt) {
  Controller* racer = Hovering();
  auto* control = racer->GetComponent<AirBootsControl>();
  // The centre is x = 12. At x = 10 the speed must point right, so -6 becomes 6; at x = 14 it must
  // point left. At 12.3 the racer is close enough to the centre for the speed to become 0.
  for (const auto& [x, vx, expected] : {std::tuple{10.0f, 6.0f, 6.0f}, std::tuple{10.0f, -6.0f, 6.0f},
                                        std::tuple{14.0f, 6.0f, -6.0f}, std::tuple{12.3f, 6.0f, 0.0f}}) {
    racer->MoveTo(Vector3(x, 1.5f, 0));
    racer->GetRigidbody()->SetVelocity(Vector3(vx, 1, 0));
    control->SetXVelocity();
    // A method that merely negated the speed would pass after one call. From x = 10 with -6, the
    // first call gives 6 and the second must leave it at 6.
    control->SetXVelocity();  // a second frame keeps the direction
    EXPECT_FLOAT_EQ(Velocity(racer).x, expected) << "x " << x << ", vx " << vx;
  }
}

TEST_F(AirBootsTest, TapLaunchesWithTheExitImpulseFromAStandstill) {
  Controller* racer = Hovering();
  RunSeconds(1.0);
  // After a second of hovering the racer has no sideways speed to add, so the 8 measured below
  // comes from the exit direction alone.
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
  EXPECT_TRUE(racer->moveForceDisabled) << "the pad suspends the run drive";
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).x, 8.0f, 1e-3f);
  // The hover's last acceleration, added at the end of the frame before the tap, still acts in this step.
  EXPECT_NEAR(Velocity(racer).y, 14.0f - 40.0f * 0.02f, 0.5f);
  // The sideways speed must be the same 0.2 seconds later. A remaining centre pull or the run
  // drive would have changed it.
  const Vector3 after = Velocity(racer);
  RunSeconds(0.2);
  EXPECT_NEAR(Velocity(racer).x, after.x, 1e-3f) << "no more hover forces, no run easing";

  // A direct call with the pad just left must be ignored, or the racer could be caught again while
  // still above it.
  racer->GetComponent<AirBootsControl>()->StartAirBoots(pad);
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir) << "the pad is the last platform";
}

TEST_F(AirBootsTest, EntryAboveTheHoverHeightOnlyFallsBackUnderTheHover) {
  Controller* racer = RaceFrom(Vector3(12, 3.5f, 0));
  auto* control = racer->GetComponent<AirBootsControl>();
  // Started by hand at about y = 3.5, above the hover height of 2.2, so the first motion has to be
  // downward. After a further 3 seconds the racer must still be hovering and clear of the ground.
  control->StartAirBoots(pad);
  const float top = Position(racer).y;
  RunSeconds(0.3);
  EXPECT_LT(Position(racer).y, top) << "the hover gravity pulls it down";
  RunSeconds(3.0);
  EXPECT_EQ(racer->GetState(), PlayerState::OnAirBoots);
  EXPECT_GT(Position(racer).y, 1.2f);
}

TEST_F(AirBootsTest, ResetMidHoverStopsTheForces) {
  Controller* racer = Hovering();
  racer->ResetPlayer();
  racer->isGamePlaying = true;  // forces would act again if a routine were still running
  // With the speed at zero, a rise over the next ten physics steps could come only from a hover
  // force that is still being applied.
  racer->GetRigidbody()->SetVelocity(Vector3::zero);
  const Vector3 before = Position(racer);
  StepFixed(10);
  EXPECT_LT(Position(racer).y, before.y + 1e-3f) << "no hover push after the reset";
  EXPECT_EQ(racer->GetState() == PlayerState::OnAirBoots, false);
}

}  // namespace
}  // namespace race_tests
