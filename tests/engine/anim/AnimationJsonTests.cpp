/*
 * Sends curves and gradients through JSON text and back inside a small record, and checks that
 * equal values return, bad values throw and unsorted keys end up sorted.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/anim/AnimationJson.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"

namespace engine {
namespace {

struct CurveHolder {
  AnimationCurve curve;
  Gradient gradient;
  ENGINE_RECORD(CurveHolder, curve, gradient)
};

TEST(AnimationJsonTest, CurvesAndGradientsRoundTripIncludingSteppedKeys) {
  CurveHolder holder;
  const float inf = std::numeric_limits<float>::infinity();
  holder.curve = AnimationCurve{Keyframe(0, 1, 0, inf), Keyframe(0.5f, 2, -inf, 0.25f)};
  holder.curve.SetPostWrapMode(WrapMode::PingPong);
  holder.gradient.SetKeys({{Color::red, 0.0f}, {Color::blue, 1.0f}}, {{0.5f, 0.25f}});
  holder.gradient.SetMode(GradientMode::Fixed);

  std::string text = JsonUtility::ToJson(holder);
  // JSON has no number for infinity, so an infinite tangent is written as a string.
  EXPECT_NE(text.find("\"outTangent\":\"Infinity\""), std::string::npos) << text;
  CurveHolder back = JsonUtility::FromJson<CurveHolder>(text);
  EXPECT_EQ(back.curve, holder.curve);
  EXPECT_EQ(back.gradient, holder.gradient);
  // The time 0.4 lies before the second key at 0.5, and the infinite out tangent holds the first
  // key's value of 1 until then.
  EXPECT_FLOAT_EQ(back.curve.Evaluate(0.4f), 1.0f);

  EXPECT_THROW(JsonUtility::FromJson<CurveHolder>(R"({"curve":{"keys":[{"time":"soon"}]}})"), JsonError);
  // A tangent does not take just any string: Infinity reads back above, but an unknown word
  // throws.
  EXPECT_THROW(JsonUtility::FromJson<CurveHolder>(R"({"curve":{"keys":[{"inTangent":"Huge"}]}})"), JsonError);
  // Keys written out of order are sorted on reading.
  CurveHolder unordered =
      JsonUtility::FromJson<CurveHolder>(R"({"curve":{"keys":[{"time":1,"value":10},{"time":0,"value":0}]}})");
  EXPECT_FLOAT_EQ(unordered.curve[0].time, 0.0f);
}

}  // namespace
}  // namespace engine
