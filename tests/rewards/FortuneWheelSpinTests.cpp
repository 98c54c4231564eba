#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "rewards/fortunewheel/FortuneWheelSpin.h"

namespace {

using ZentavoSDK::FortuneWheel::FortuneWheelSpin;
using Phase = FortuneWheelSpin::Phase;

// The engine's tick clock: frames of 1/60 s, the fixed step 0.02 s that every turn uses.
constexpr float kFrame = 1.0F / 60.0F;
constexpr float kFixedStep = 0.02F;

// A wheel of 8 faces with the prize 100 on face 2; the window turns face k to 22 + 45k degrees.
const std::vector<std::int32_t> kFaces = {1, 2, 100, 3, 1, 2, 3, 1};

class FortuneWheelSpinTests : public testing::Test {
 protected:
  /// Steps until the phase leaves `phase`; answers the frames it took (at most `limit`).
  int StepWhile(Phase phase, int limit = 100'000) {
    int frames = 0;
    while (spin.CurrentPhase() == phase && frames < limit) {
      spin.Step(kFrame, kFaces, angle);
      ++frames;
    }
    return frames;
  }

  FortuneWheelSpin spin{FortuneWheelSpin::Settings{}};  // the shipped speeds and time-out
  float angle = 0;
};

TEST_F(FortuneWheelSpinTests, ItSpeedsUpForOneTurnCruisesThenStopsJustShortOfThePrizeFace) {
  spin.Start(kFixedStep, 1.0F);
  EXPECT_EQ(StepWhile(Phase::Accelerating), 269) << "268 steps of speed-up; the 269th already cruises";
  EXPECT_FLOAT_EQ(spin.Speed(), 134);
  EXPECT_NEAR(spin.Rotated(), 360.46, 0.01);

  spin.SetReward(100);  // the answer comes at once: the wheel still cruises for its waiting time
  const int cruise = StepWhile(Phase::Cruising);
  EXPECT_NEAR(cruise * kFrame, 1.0, 2 * kFrame);

  ASSERT_EQ(spin.WinningFace(), 2u);
  StepWhile(Phase::Decelerating);
  EXPECT_EQ(spin.CurrentPhase(), Phase::Stopped);
  EXPECT_NEAR(spin.Rotated(), 357.78, 0.05) << "the slow-down mirrors the speed-up";
  const float faceOnScreen = std::fmod(angle + 112.0F, 360.0F) - 360.0F;
  EXPECT_GT(faceOnScreen, -5) << "the prize face rests a few degrees short of the top";
  EXPECT_LT(faceOnScreen, 0);
}

TEST_F(FortuneWheelSpinTests, ALatePrizeKeepsTheWheelTurningUntilItComes) {
  spin.Start(kFixedStep, 1.0F);
  StepWhile(Phase::Accelerating);
  for (int frame = 0; frame < 5 * 60; ++frame) {
    ASSERT_EQ(spin.Step(kFrame, kFaces, angle), Phase::Cruising) << "frame " << frame;
  }
  spin.SetReward(3);
  spin.Step(kFrame, kFaces, angle);
  EXPECT_EQ(spin.CurrentPhase(), Phase::Decelerating) << "the waiting time is long over";
  EXPECT_EQ(spin.WinningFace(), 3u) << "the first face holding the prize";
}

TEST_F(FortuneWheelSpinTests, APrizeThatCannotLandEndsTheSpinAtTheTimeOut) {
  struct Case {
    const char* why;
    std::int32_t reward;
  };
  for (const Case& c : {Case{"no prize ever comes", 0}, Case{"the prize is on no face", 7}}) {
    SCOPED_TRACE(c.why);
    spin.Start(kFixedStep, 2.0F);
    StepWhile(Phase::Accelerating);
    spin.SetReward(c.reward);
    const int cruise = StepWhile(Phase::Cruising);
    EXPECT_EQ(spin.CurrentPhase(), Phase::TimedOut);
    EXPECT_NEAR(cruise * kFrame, FortuneWheelSpin::Settings{}.timeoutSeconds, 2 * kFrame);
    EXPECT_FALSE(spin.WinningFace());
  }
}

}  // namespace
