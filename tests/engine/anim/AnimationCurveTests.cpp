#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace engine {
namespace {

struct CurveCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

// Values worked out by hand from the Hermite basis h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2,
// h11 = s^3 - s^2, with the tangents scaled by the segment's length.
TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAsWorkedOutByHand) {
  const float inf = std::numeric_limits<float>::infinity();
  const CurveCase cases[] = {
      {"linear inside", AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
      {"linear on a key", AnimationCurve::Linear(0, 0, 1, 1), 1.0f, 1.0f},
      {"ease in-out at a quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease in-out at the middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out at three quarters", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.75f, 0.84375f},
      // dt = 2, m0 = 2 * 2 = 4, m1 = 0; at s = 0.5: 0.125 * 4 + 0.5 * 4 = 2.5.
      {"steep start", AnimationCurve{Keyframe(0, 0, 0, 2), Keyframe(2, 4, 0, 0)}, 1.0f, 2.5f},
      // Second segment: dt = 2, m0 = 0, m1 = -1 * 2; at s = 0.5: 0.5 * 3 + (-0.125) * (-2) = 1.75.
      {"middle key of three", AnimationCurve{Keyframe(0, 1), Keyframe(1, 3), Keyframe(3, 0, -1, 0)}, 2.0f, 1.75f},
      // A linear ramp 2 -> 6 over [1, 3] evaluated at 2.5: 5, whatever the scale of the time axis.
      {"offset ramp", AnimationCurve::Linear(1, 2, 3, 6), 2.5f, 5.0f},
      {"stepped by an infinite out tangent", AnimationCurve{Keyframe(0, 1, 0, inf), Keyframe(1, 5)}, 0.99f, 1.0f},
      {"stepped by an infinite in tangent", AnimationCurve{Keyframe(0, 1), Keyframe(1, 5, inf, 0)}, 0.5f, 1.0f},
      {"step reaches the right key", AnimationCurve{Keyframe(0, 1, 0, inf), Keyframe(1, 5)}, 1.0f, 5.0f},
      {"before the first key", AnimationCurve::Linear(1, 2, 3, 6), -4.0f, 2.0f},
      {"after the last key", AnimationCurve::Linear(1, 2, 3, 6), 40.0f, 6.0f},
      {"empty", AnimationCurve{}, 0.5f, 0.0f},
      {"single key", AnimationCurve{Keyframe(3, 7, 10, 10)}, -1.0f, 7.0f},
  };
  for (const CurveCase& c : cases) {
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
  }
}

TEST(AnimationCurveTest, WrapModesRepeatOrBounceTheKeyedSpan) {
  AnimationCurve loop = AnimationCurve::Linear(1, 0, 3, 4);  // slope 2 over [1, 3]
  loop.SetPreWrapMode(WrapMode::Loop);
  loop.SetPostWrapMode(WrapMode::Loop);
  EXPECT_NEAR(loop.Evaluate(4.0f), 2.0f, 1e-5f);   // 4 -> 2
  EXPECT_NEAR(loop.Evaluate(6.5f), 3.0f, 1e-5f);   // 6.5 -> 2.5
  EXPECT_NEAR(loop.Evaluate(0.5f), 3.0f, 1e-5f);   // 0.5 -> 2.5
  EXPECT_NEAR(loop.Evaluate(-2.5f), 1.0f, 1e-5f);  // -2.5 -> 1.5

  AnimationCurve bounce = AnimationCurve::Linear(1, 0, 3, 4);
  bounce.SetPreWrapMode(WrapMode::PingPong);
  bounce.SetPostWrapMode(WrapMode::PingPong);
  EXPECT_NEAR(bounce.Evaluate(4.0f), 2.0f, 1e-5f);  // back down: 4 -> 2
  EXPECT_NEAR(bounce.Evaluate(3.5f), 3.0f, 1e-5f);  // 3.5 -> 2.5
  EXPECT_NEAR(bounce.Evaluate(5.5f), 1.0f, 1e-5f);  // down to 1 at 5, up again: 5.5 -> 1.5
  EXPECT_NEAR(bounce.Evaluate(0.0f), 2.0f, 1e-5f);  // mirrored before the start: 0 -> 2

  // Clamp, Once and the default all hold the end values, on each side independently.
  AnimationCurve mixed = AnimationCurve::Linear(0, 0, 1, 1);
  mixed.SetPreWrapMode(WrapMode::Once);
  mixed.SetPostWrapMode(WrapMode::Loop);
  EXPECT_FLOAT_EQ(mixed.Evaluate(-0.75f), 0.0f);
  EXPECT_NEAR(mixed.Evaluate(1.25f), 0.25f, 1e-5f);
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueInTime) {
  AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10), Keyframe(1, 99)};
  ASSERT_EQ(curve.Length(), 3u);
  EXPECT_EQ(curve[1], Keyframe(1, 10));  // the first of two keys at one time is kept

  EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
  EXPECT_EQ(curve.AddKey(1, 7), -1);
  EXPECT_EQ(curve.Length(), 4u);

  EXPECT_EQ(curve.MoveKey(0, Keyframe(3, 30)), 3);  // the key at 0 moves past the end
  EXPECT_FLOAT_EQ(curve[0].time, 0.5f);
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 1)), -1);  // onto another key's time: refused, nothing changes
  EXPECT_FLOAT_EQ(curve[0].time, 0.5f);
  curve.RemoveKey(10);
  curve.RemoveKey(0);
  EXPECT_EQ(curve.Length(), 3u);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.0f), 10.0f);
}

}  // namespace
}  // namespace engine
