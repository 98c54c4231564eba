/*
 * Exercises the swing obstacle from the first touch to the exit, with a racer stepped frame by
 * frame. The fixture hangs a seat on a rotating arm; a racer that reaches the seat enters OnSwing,
 * which also switches the arm on. From there the tests follow either the classic circling or the
 * timed spin that turns into hanging, and leave through Jump or ResetPlayer. Arm angles are read
 * as signed degrees, so the two extremes lie on either side of zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ObstacleFixture.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/SwingControl.h"
#include "race/obstacles/SwingRotate.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// An arm pivoting at (15, 7) between +45° and −45° at 60°/s, disabled until a racer touches its seat 4 below.
class SwingTest : public ObstacleFixture {
 protected:
  SwingTest() {
    engine::GameObject* armObject = Marker("Arm", Vector3(15, 7, 0));
    arm = armObject->AddComponent<SwingRotate>();
    arm->startEular = Vector3(0, 0, 45);
    arm->finishEular = Vector3(0, 0, -45);
    arm->speed = 60.0f;
    arm->SetEnabled(false);
    engine::GameObject* seatObject = Volume("Seat", Vector3(15, 3, 0), Vector3(2, 2, 2));
    // The seat has to be a child of the arm: turning the arm about its pivot is what carries the
    // seat along its arc.
    seatObject->GetTransform()->SetParent(armObject->GetTransform());
    seat = seatObject->AddComponent<Swing>();
    seat->exitForce = Vector3(6, 12, 0);
    seat->exitGravity = 30.0f;
    seat->exitDirection = Vector3::right;
  }
  Controller* Riding(bool timed) {
    Controller* racer = SpawnRacer();
    // The mode is set before the racer is placed at the seat, because the ride begins while this
    // helper steps and has to begin in the chosen mode.
    racer->GetComponent<SwingControl>()->useNewAnimation = timed;
    StartRacing(racer, Vector3(15, 3, 0));
    StepUntil([&] { return racer->GetState() == PlayerState::OnSwing; });
    return racer;
  }
  float SeatDistance(const Controller* racer) const {
    return Vector3::Distance(Position(racer), seat->GetTransform()->Position());
  }
  // Signed, so the far side reads as −45 and not 315, and std::min and std::max can track the
  // extremes.
  float ArmAngle() const { return SwingRotate::GetZEuler(arm->GetTransform()->EulerAngles()); }

  SwingRotate* arm = nullptr;
  Swing* seat = nullptr;
};

TEST_F(SwingTest, AnglesAboveHalfATurnReadAsNegative) {
  // The switch lies just above 180: 180 stays as it is, while 181 − 360 gives −179. Whole turns
  // drop out as well, so 720 reads as 0.
  for (const auto& [in, out] : {std::pair{350.0f, -10.0f}, std::pair{180.0f, 180.0f}, std::pair{181.0f, -179.0f},
                                std::pair{-30.0f, -30.0f}, std::pair{45.0f, 45.0f}, std::pair{720.0f, 0.0f}}) {
    EXPECT_FLOAT_EQ(SwingRotate::NormalizeAngle(in), out) << in;
  }
}

TEST_F(SwingTest, ArmStartsOnTheFirstTouchAndRocksBetweenItsExtremes) {
  Step(10);
  EXPECT_FLOAT_EQ(ArmAngle(), 0.0f) << "a disabled arm holds still";
  Controller* racer = Riding(false);
  EXPECT_TRUE(arm->Enabled());
  // Each prediction counts the step that passes the target too.
  EXPECT_NEAR(arm->fullTurnTime, 2 * 90.0f / 60.0f, 0.1f) << "one full swing at 60 degrees per second";
  (void)racer;
  // Four seconds of frames exceed the three-second full swing (there and back, 180 degrees at 60
  // per second), so both extremes are met wherever the arm was at the start.
  float low = 0.0f, high = 0.0f;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    Step();
    low = std::min(low, ArmAngle());
    high = std::max(high, ArmAngle());
  }
  EXPECT_NEAR(high, 45.0f, 2.5f);
  EXPECT_NEAR(low, -45.0f, 2.5f);

  arm->OnApplicationPause(true);
  Step();
  const float held = ArmAngle();
  Step(20);
  EXPECT_FLOAT_EQ(ArmAngle(), held) << "the arm stands still while the app is paused";
  arm->OnApplicationPause(false);
  Step(5);
  EXPECT_NE(ArmAngle(), held);
}

TEST_F(SwingTest, StopTimeWaitsForTheArrivalOrForTheTargetAndTheReturn) {
  arm->SetEnabled(true);
  Step();
  // Swinging toward +45 at first; a right exit releases at the negative extreme: there and back to −45.
  const SwingStopData away = arm->CalculateStopTime();
  EXPECT_FLOAT_EQ(away.stopAngle, -45.0f);
  // From +30 degrees, for example, the arm has 15 left to the top and 90 back down: 105 / 60 =
  // 1.75 s. With the left exit below, only the 15 count: 0.25 s.
  EXPECT_NEAR(away.stopTime, (45.0f - ArmAngle() + 90.0f) / 60.0f, 0.1f);
  seat->exitDirection = Vector3::left;
  const SwingStopData toward = arm->CalculateStopTime();
  EXPECT_FLOAT_EQ(toward.stopAngle, 45.0f);
  EXPECT_NEAR(toward.stopTime, (45.0f - ArmAngle()) / 60.0f, 0.1f) << "only the arrival";
}

TEST_F(SwingTest, ClassicSpinCirclesTheSeatFiveDegreesPerFrameUntilATap) {
  Controller* racer = Riding(false);
  EXPECT_FALSE(racer->IsDoubleJumped());
  EXPECT_EQ(racer->GetLastPlatform(), seat);
  RunSeconds(1.0);
  arm->OnApplicationPause(true);  // the seat holds still, so the circle can be measured
  Step();
  // The circle's radius comes from offsets of 0.3 and 0.5: √0.34 ≈ 0.583.
  EXPECT_NEAR(SeatDistance(racer), std::sqrt(0.3f * 0.3f + 0.5f * 0.5f), 0.02f);
  EXPECT_EQ(racer->GetState(), PlayerState::OnSwing);

  const Vector3 a = Position(racer) - seat->GetTransform()->Position();
  Step();
  const Vector3 b = Position(racer) - seat->GetTransform()->Position();
  EXPECT_NEAR(Vector3::Angle(a, b), 5.0f, 0.3f);

  // The air jump is marked as spent first, so the Jump that succeeds here shows that leaving the
  // seat does not depend on it.
  racer->doubleJumped = true;
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_TRUE(racer->moveForceDisabled);
  EXPECT_FLOAT_EQ(racer->disabledGravity, 30.0f) << "the seat's exit gravity";
  EXPECT_EQ(Position(racer).z, 0.0f);
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).x, 6.0f, 1e-3f);
  // One fixed step of the exit gravity has already acted: 12 − 30 × 0.02 = 11.4.
  EXPECT_NEAR(Velocity(racer).y, 12.0f - 30.0f * 0.02f, 1e-3f);
  const Vector3 left = Position(racer);
  RunSeconds(0.3);
  EXPECT_GT(Position(racer).x, left.x + 1.0f) << "no riding routine holds it any more";
  racer->GetComponent<SwingControl>()->StartSwing(seat);
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir) << "the seat is the last platform";
}

TEST_F(SwingTest, SwingGivesTheAirJumpBack) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(15, 3, 0));
  racer->doubleJumped = true;
  StepUntil([&] { return racer->GetState() == PlayerState::OnSwing; });
  EXPECT_FALSE(racer->IsDoubleJumped());
}

TEST_F(SwingTest, TimedSpinHandsOverToHangingPosedByTheArm) {
  Controller* racer = Riding(true);
  Step(2);
  // The seat moves on after the racer was placed in the frame: up to 0.07 a frame here.
  EXPECT_NEAR(SeatDistance(racer), std::sqrt(0.3f * 0.3f + 0.5f * 0.5f), 0.1f) << "circling the seat";
  // Two full swings and half a second outlast the timed spin, so the position below is that of the
  // hanging phase.
  RunSeconds(2 * arm->fullTurnTime + 0.5);
  auto* control = racer->GetComponent<SwingControl>();
  // Maps a swing position of −1 to 1 onto 0 to 1, so moveOffset counts fully at one extreme and
  // not at all at the other.
  const float hang = (arm->GetSwingPosition() + 1.0f) * 0.5f;
  const Vector3 expected = seat->GetTransform()->Position() + control->swingLoopOffset + control->moveOffset * hang;
  EXPECT_TRUE(Vector3::Approximately(Position(racer), expected, 0.1f)) << "hanging from the seat";
  EXPECT_EQ(racer->GetState(), PlayerState::OnSwing);
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
}

TEST_F(SwingTest, ArmThatNeverArrivesFallsBackToTheClassicSpin) {
  // A speed factor of 0 over the whole range keeps the arm from reaching its target, which the
  // prediction reports in the log.
  arm->speedCurve = engine::AnimationCurve::Constant(-1.0f, 1.0f, 0.0f);
  Controller* racer = Riding(true);
  EXPECT_TRUE(Logs().Contains("does not reach"));
  RunSeconds(1.0);
  EXPECT_TRUE(Logs().Contains("riding the classic spin"));
  Step();
  EXPECT_NEAR(SeatDistance(racer), std::sqrt(0.3f * 0.3f + 0.5f * 0.5f), 0.02f);
  EXPECT_EQ(racer->GetState(), PlayerState::OnSwing);
}

TEST_F(SwingTest, PredictionWithoutFrameTimeGivesUp) {
  arm->SetEnabled(true);
  Step();
  engine::Time::SetTimeScale(0.0f);
  // This frame runs at scale 0, so Simulate has no frame time to advance by; its negative result
  // means that there is no prediction.
  Step();
  EXPECT_LT(arm->Simulate(Vector3::zero, 45.0f, 1), 0.0f);
  // The time scale is global state, so it goes back to 1 before the test ends.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(SwingTest, ResetMidRideEndsTheRide) {
  Controller* racer = Riding(false);
  RunSeconds(0.5);
  racer->ResetPlayer();
  EXPECT_TRUE(racer->GetComponent<SwingControl>()->swingFinished);
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  const Vector3 held = Position(racer);
  Step(10);
  EXPECT_LT(Vector3::Distance(Position(racer), held), 0.05f) << "no routine places it any more";
}

}  // namespace
}  // namespace race_tests
