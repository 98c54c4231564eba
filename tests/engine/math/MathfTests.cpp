/*
 * Fixes the scalar math results at the points where implementations tend to differ: reversed
 * bounds, ties, negative wrap-around, values beyond int, and damping near its target. Tables of
 * inputs and expected results cover clamping, comparison and rounding, and single expectations
 * cover the rest. The SmoothDamp tests also check the velocity, which the caller owns and hands
 * back on the following call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, ClampTestsLowBoundFirstEvenWhenBoundsAreReversed) {
  struct Case {
    float value, lo, hi, expected;
  };
  // In the row 2, 3, 1 the value is both below lo and above hi, so the result 3 shows which bound
  // is tested first.
  const Case cases[] = {
      {5.0f, 0.0f, 10.0f, 5.0f},
      {-1.0f, 0.0f, 10.0f, 0.0f},
      {11.0f, 0.0f, 10.0f, 10.0f},
      // lo > hi: below lo gives lo, otherwise above hi gives hi.
      {0.0f, 3.0f, 1.0f, 3.0f},
      {2.0f, 3.0f, 1.0f, 3.0f},
      {5.0f, 3.0f, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Clamp(c.value, c.lo, c.hi), c.expected) << c.value << " in [" << c.lo << ", " << c.hi << "]";
    // The table holds whole numbers only, so the casts lose nothing and the int overload must
    // agree.
    EXPECT_EQ(Mathf::Clamp(int(c.value), int(c.lo), int(c.hi)), int(c.expected));
  }
  EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
}

TEST(Mathf, LerpClampsOnlyInTheClampedForms) {
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_EQ(Mathf::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
  EXPECT_EQ(Mathf::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
  EXPECT_EQ(Mathf::InverseLerp(0.0f, 10.0f, 15.0f), 1.0f);
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 3.0f), 0.0f);  // no division by zero
  // Reversed ends work too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
}

TEST(Mathf, ApproximatelyIsRelativeForLargeValuesAndTinyNearZero) {
  // The smallest positive float. Small multiples of it are exact, so the limit can be pinned
  // between 7 and 8 steps.
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float a, b;
    bool expected;
  };
  // The tolerance scales with the larger magnitude. Around 1 it is about 1e-6, so the neighbouring
  // float, 1.2e-7 away, matches while a gap of 1e-5 does not.
  const Case cases[] = {
      {0.0f, 0.0f, true},
      {0.0f, 7 * tiny, true},
      {0.0f, 8 * tiny, false},
      {0.0f, 1e-7f, false},  // no absolute tolerance near zero
      {1.0f, std::nextafter(1.0f, 2.0f), true},
      {1.0f, 1.00001f, false},
      {1e6f, 1e6f + 0.5f, true},  // tolerance 1e-6 * 1e6 = 1
      {1e6f, 1e6f + 2.0f, false},
      {-1.0f, 1.0f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    // Swapping the arguments must not change the answer.
    EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " vs " << c.a;
  }
}

TEST(Mathf, RoundGoesHalfToEven) {
  struct Case {
    float value, expected;
  };
  // The last two rows defeat rounding by adding 0.5 and flooring: in float, 0.49999997 + 0.5
  // becomes 1, and 8388609 + 0.5 becomes 8388610.
  const Case cases[] = {
      {0.5f, 0.0f},   {1.5f, 2.0f}, {2.5f, 2.0f}, {3.5f, 4.0f},   {-0.5f, 0.0f},       {-1.5f, -2.0f},
      {-2.5f, -2.0f}, {2.4f, 2.0f}, {2.6f, 3.0f}, {-2.6f, -3.0f}, {0.49999997f, 0.0f}, {8388609.0f, 8388609.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Mathf::Round(c.value), c.expected) << c.value;
    EXPECT_EQ(Mathf::RoundToInt(c.value), int(c.expected)) << c.value;
  }
}

// Casting NaN or an out-of-range float to int is undefined in C++, so these functions must settle
// such input first: NaN gives 0 and huge values stop at the int limits.
TEST(Mathf, IntConversionsAreDefinedOutsideTheIntRange) {
  EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
  EXPECT_EQ(Mathf::RoundToInt(1e20f), std::numeric_limits<int>::max());
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), std::numeric_limits<int>::min());
  // Floor goes down, not toward zero; a plain cast would give 0.
  EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Mathf::CeilToInt(1.01f), 2);
}

TEST(Mathf, RepeatPingPongAndAnglesWrapNegativeInputs) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(7.0f, 3.0f), 1.0f);
  // Wraps into the range from 0 up to but not including the length; std::fmod would return -1
  // here.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-3.0f, 3.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-370.0f, 360.0f), 350.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(4.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(6.0f, 3.0f), 0.0f);
  // The wave has period 6: -1 wraps to 5, which lies 2 past the peak at 3, leaving 3 - 2 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(-1.0f, 3.0f), 1.0f);
  EXPECT_FLOAT_EQ(Mathf::PingPong(-4.0f, 3.0f), 2.0f);

  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  // A half turn is reported as +180, even though the plain difference is -180.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(0.0f, -180.0f), 180.0f);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(-720.0f, 45.0f), 45.0f);
  // The result isn't wrapped: 350 plus half of the 20 degree difference is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // When the step covers the remaining 20 degrees, the target is returned as given, 10 rather than
  // 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Mathf, MoveTowardsSignAndSmoothStep) {
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // A negative step moves away from the target.
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, -3.0f), -3.0f);
  EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
  // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125 = 0.15625, times 10.
  EXPECT_FLOAT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_EQ(Mathf::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
}

TEST(Mathf, SmoothDampFollowsTheClosedForm) {
  // omega = 2, x = 0.2, k = 1 / (1 + x + 0.48 x^2 + 0.235 x^3) = 0.81894716
  float velocity = 0.0f;
  // The offset from the target is -10 and the step term is (0 + 2 * -10) * 0.1 = -2, so the result
  // is 10 + (-10 - 2) * k. The new velocity is (0 + 2 * 2) * k.
  EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), 0.17263406f, 1e-5f);
  EXPECT_NEAR(velocity, 3.27578865f, 1e-5f);

  // maxSpeed 2 limits the considered change to 2 * smoothTime.
  velocity = 0.0f;
  // The offset is cut to -2, as if the target were 2: 2 + (-2 - 0.4) * k.
  EXPECT_NEAR(Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, 2.0f, 0.1f), 0.03452681f, 1e-6f);
  EXPECT_NEAR(velocity, 0.65515773f, 1e-6f);

  // Downward the same, mirrored.
  velocity = 0.0f;
  EXPECT_NEAR(Mathf::SmoothDamp(10.0f, 0.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), 10.0f - 0.17263406f, 1e-5f);
  EXPECT_NEAR(velocity, -3.27578865f, 1e-5f);
}

TEST(Mathf, SmoothDampSnapsToTheTargetInsteadOfOvershooting) {
  float velocity = 100.0f;
  // Without the snap, the velocity of 100 would carry the value to about 18.18. Velocity is
  // cleared as well, or the next call would start moving away again.
  EXPECT_EQ(Mathf::SmoothDamp(9.99f, 10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), 10.0f);
  EXPECT_EQ(velocity, 0.0f);

  velocity = -100.0f;
  EXPECT_EQ(Mathf::SmoothDamp(-9.99f, -10.0f, velocity, 1.0f, Mathf::Infinity, 0.1f), -10.0f);
  EXPECT_EQ(velocity, 0.0f);

  // At rest on the target with a zero step: stays put and the velocity stays a number.
  velocity = 0.0f;
  EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
  EXPECT_EQ(velocity, 0.0f);

  // Converges over many frames without passing the target.
  float x = 0.0f;
  velocity = 0.0f;
  // 600 frames are 10 seconds, or 50 smoothing times. Velocity carries over between calls, so it
  // must not be reset inside the loop.
  for (int frame = 0; frame < 600; ++frame) {
    x = Mathf::SmoothDamp(x, 1.0f, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
    ASSERT_LE(x, 1.0f);
  }
  EXPECT_NEAR(x, 1.0f, 1e-5f);
}

TEST(Mathf, SmoothDampAngleTakesTheShortWay) {
  float velocity = 0.0f;
  const float next = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, 0.5f, Mathf::Infinity, 0.1f);
  // The short way is 20 degrees upward through 360, so the value rises although the target number
  // is smaller.
  EXPECT_GT(next, 350.0f);
  EXPECT_GT(velocity, 0.0f);
}

TEST(Mathf, PowersOfTwoAndExtremes) {
  EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
  EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
  EXPECT_FALSE(Mathf::IsPowerOfTwo(12));
  EXPECT_EQ(Mathf::NextPowerOfTwo(0), 0);
  EXPECT_EQ(Mathf::NextPowerOfTwo(5), 8);
  EXPECT_EQ(Mathf::NextPowerOfTwo(16), 16);
  // 5 is 1 away from 4 but 3 away from 8.
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(5), 4);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(7), 8);
  EXPECT_EQ(Mathf::ClosestPowerOfTwo(12), 16);  // tie goes up
  EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
  EXPECT_EQ(Mathf::Max({3, -1, 7}), 7);
  // Empty braces carry no element type, so it is spelled out; an empty list yields 0.
  EXPECT_EQ(Mathf::Max(std::initializer_list<float>{}), 0.0f);
}

TEST(Mathf, GammaCurveRoundTrips) {
  // This is the piecewise sRGB curve, ((0.5 + 0.055) / 1.055)^2.4. A plain 2.2 power gives 0.2176
  // and would miss the tolerance.
  EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.21404f, 1e-4f);
  EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(0.73f)), 0.73f, 1e-5f);
  EXPECT_EQ(Mathf::GammaToLinearSpace(1.0f), 1.0f);
}

}  // namespace
}  // namespace engine
