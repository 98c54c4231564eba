/*
 * Checks how a gradient turns a time into a colour: blended between keys, held in fixed mode, and
 * white without keys. RedToBlueFadingOut supplies the same keys for both modes, and ExpectColor
 * compares within a small tolerance. Colour and alpha have separate key lists, so their keys may
 * sit at different times.
 */
#include <gtest/gtest.h>

#include "engine/anim/Gradient.h"

namespace engine {
namespace {

void ExpectColor(const Color& actual, const Color& expected, const char* what) {
  EXPECT_TRUE(Color::Approximately(actual, expected, 1e-5f))
      << what << ": (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << ")";
}

Gradient RedToBlueFadingOut(GradientMode mode) {
  Gradient gradient;
  // The colour keys are given last first, so the expected results also need them put in time
  // order. Alpha falls from 1 at time 0 to 0 at 0.5.
  gradient.SetKeys({{Color::blue, 1.0f}, {Color::red, 0.0f}}, {{1.0f, 0.0f}, {0.0f, 0.5f}});
  gradient.SetMode(mode);
  return gradient;
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
  Gradient gradient = RedToBlueFadingOut(GradientMode::Blend);
  ExpectColor(gradient.Evaluate(0.0f), {1, 0, 0, 1}, "start");
  // Colour is a quarter of the way to the blue key at 1, alpha halfway to its key at 0.5.
  ExpectColor(gradient.Evaluate(0.25f), {0.75f, 0, 0.25f, 0.5f}, "quarter");
  ExpectColor(gradient.Evaluate(0.75f), {0.25f, 0, 0.75f, 0}, "three quarters: alpha ran out at 0.5");
  ExpectColor(gradient.Evaluate(-3.0f), {1, 0, 0, 1}, "before the keys");
  ExpectColor(gradient.Evaluate(3.0f), {0, 0, 1, 0}, "after the keys");
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToItsTime) {
  Gradient gradient = RedToBlueFadingOut(GradientMode::Fixed);
  ExpectColor(gradient.Evaluate(0.0f), {1, 0, 0, 1}, "on the first keys");
  ExpectColor(gradient.Evaluate(0.25f), {0, 0, 1, 0}, "past the first keys: the next ones hold");
  ExpectColor(gradient.Evaluate(0.5f), {0, 0, 1, 0}, "on the alpha key");
}

TEST(GradientTest, NewOrEmptyGradientIsOpaqueWhite) {
  ExpectColor(Gradient().Evaluate(0.3f), Color::white, "new");
  Gradient empty;
  empty.SetKeys({}, {});
  ExpectColor(empty.Evaluate(0.3f), Color::white, "empty");
}

}  // namespace
}  // namespace engine
