/*
 * Drives a racer into a cable's volume and checks the ride from grab to exit. On the grab the
 * racer is hung below the cable, its speed multiplier is raised and an exit is timed from the
 * length still ahead. The ride then ends by that timed exit, by a tap or by a reset, after which
 * the multiplier must be back at 1.
 */
#include <gtest/gtest.h>

#include "ObstacleFixture.h"
#include "race/obstacles/Zipline.h"
#include "race/obstacles/ZiplineControl.h"

namespace race_tests {
namespace {

using engine::Vector3;

/// A cable at y = 6 between x = 10 and x = 30 (direction chosen per test), its volume reaching down to the runners.
class ZiplineTest : public ObstacleFixture {
 protected:
  // The volume spans y from 1 to 6 and x from 10 to 30, so a racer running at ground height
  // touches it. A leftward cable only swaps its two ends.
  void Build(bool leftward = false) {
    zipline = Volume("Zipline", Vector3(20, 3.5f, 0), Vector3(20, 5, 4))->AddComponent<Zipline>();
    zipline->startPosition = Marker("CableStart", Vector3(leftward ? 30.0f : 10.0f, 6, 0))->GetTransform();
    zipline->finishPosition = Marker("CableEnd", Vector3(leftward ? 10.0f : 30.0f, 6, 0))->GetTransform();
    zipline->speedMultiplier = 1.5f;
  }
  Controller* Riding(bool leftward = false) {
    Build(leftward);
    Controller* racer = leftward ? RaceFrom(Vector3(35, 1, 0), Vector3::left) : RaceFrom(Vector3(0, 1, 0));
    StepUntil([&] { return racer->GetState() == PlayerState::OnZipline; });
    return racer;
  }

  Zipline* zipline = nullptr;
};

TEST_F(ZiplineTest, RideHangsBelowTheCableAndEndsAfterTheRemainingLength) {
  Controller* racer = Riding();
  const Vector3 grab = Position(racer);
  EXPECT_NEAR(grab.y, 6.0f - 1.3f, 1e-3f) << "hung 1.3 below the cable";
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.5f);
  EXPECT_EQ(racer->GetLastPlatform(), zipline);
  // A grab at x = 12, for example, leaves 18 units at 8 × 1.5 = 12 per second: 1.5 s.
  const float expected = (30.0f - grab.x) / (8.0f * 1.5f);

  StepFixed(2);
  EXPECT_NEAR(Velocity(racer).x, 12.0f, 1e-3f);
  EXPECT_NEAR(Velocity(racer).y, 0.0f, 1e-3f);

  // The two fixed steps taken before the measurement are part of the ride and are added back, 0.04
  // s in all.
  const double ride = SecondsUntil([&] { return racer->GetState() != PlayerState::OnZipline; }) + 2 * 0.02;
  EXPECT_NEAR(ride, expected, 0.05) << "ride time = remaining length / (run speed x multiplier)";
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_NEAR(Position(racer).x, 30.0f, 0.5f);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).y, 3.5f - 40.0f * 0.02f, 1e-3f) << "popped up by 3.5";
}

TEST_F(ZiplineTest, LeftwardCableTurnsTheRacerLeft) {
  Controller* racer = Riding(true);
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).x, -12.0f, 1e-3f);
  StepUntil([&] { return racer->GetState() == PlayerState::OnAir; }, 300);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);
  EXPECT_LT(Position(racer).x, 10.5f);
}

TEST_F(ZiplineTest, TapLeavesAtOnceWithThePopAndANormalJumpAndTheTimedExitNeverFires) {
  Controller* racer = Riding();
  StepFixed(5);
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
  StepFixed(1);
  // Pop and jump add up before one step of gravity: 3.5 + 15 − 0.8 = 17.7.
  EXPECT_NEAR(Velocity(racer).y, 3.5f + 15.0f - 40.0f * 0.02f, 1e-3f);
  // A full cable takes 20 / 12 ≈ 1.67 s, so two seconds run past the moment of the cancelled exit.
  RunSeconds(2.0);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f) << "a late timed exit would divide by 1.5 again";
}

TEST_F(ZiplineTest, ResetMidRideCancelsTheTimedExit) {
  Controller* racer = Riding();
  racer->ResetPlayer();
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  RunSeconds(2.5);
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
}

TEST_F(ZiplineTest, RefusesRacersAboveOrTooNearTheCableAndItsLastPlatform) {
  Build();
  Controller* racer = RaceFrom(Vector3(-5, 1, 0));
  auto* control = racer->GetComponent<ZiplineControl>();
  // At 6.5 the racer is above the cable; at 5.0 it is only 1.0 below, less than the 1.3 it hangs
  // by.
  for (const Vector3& at : {Vector3(15, 6.5f, 0), Vector3(15, 5.0f, 0)}) {
    racer->MoveTo(at);
    control->StartZipline(zipline);
    EXPECT_NE(racer->GetState(), PlayerState::OnZipline) << at.y;
  }
  // Four units below the cable the height is acceptable, so the refusal can only come from the
  // last platform.
  racer->MoveTo(Vector3(15, 2, 0));
  racer->SetLastPlatform(zipline);
  control->StartZipline(zipline);
  EXPECT_NE(racer->GetState(), PlayerState::OnZipline);
  EXPECT_FLOAT_EQ(control->CalculateZiplineExit(Vector3(30, 6, 0), Vector3(18, 6, 0), 1.5f), 1.0f);
}

}  // namespace
}  // namespace race_tests
