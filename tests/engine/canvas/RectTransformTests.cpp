/*
 * Checks how anchors, pivots and offsets become screen rectangles, and how the screen size feeds
 * into that through the canvas scaler. The fixture builds one small tree with typical anchorings;
 * tests then resize the screen, reparent nodes or write positions, and compare the resulting
 * rectangles. Rectangles read through the fixture are in screen pixels, while offsets, sizes and
 * anchored positions stay in canvas units, so the two differ as soon as the scale is not 1. The
 * scale factor and the safe area are also tested without a tree.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/Screen.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

using testing_support::CanvasFixture;

// Compares within a hundredth of a pixel, since scaling and anchoring go through float arithmetic.
// The text in "what" tells which node and resolution failed.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

class RectLayoutTest : public CanvasFixture {
 protected:
  void BuildScreen() {
    GameObject* canvas = MakeCanvas();
    // The offsets inset the node by 10 left, 20 bottom, 30 right and 40 top, which leaves 1040 x
    // 1860 of a 1080 x 1920 canvas.
    Stretch(MakeNode("Stretch", canvas), {10, 20}, {-30, -40});
    auto* corner = static_cast<RectTransform*>(MakeNode("Corner", canvas, {100, 50})->GetTransform());
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    // Anchor and pivot are both the top-right corner, so this is the gap between the two corners:
    // the left edge is 1080 - 20 - 100 = 960 and the bottom edge 1920 - 20 - 50 = 1850.
    corner->SetAnchoredPosition({-20, -20});
    MakeNode("Centre", canvas, {200, 100}, {0, 100});
    auto* bottom = static_cast<RectTransform*>(MakeNode("Bottom", canvas, {0, 150})->GetTransform());
    // The anchors span the canvas width, so the width of 0 given at creation means exactly as wide
    // as the canvas.
    bottom->SetAnchors({0, 0}, {1, 0});
    bottom->SetPivot({0.5f, 0});
    bottom->SetAnchoredPosition({0, 0});
    // A child of a stretched node follows its parent's rectangle.
    auto* badge = static_cast<RectTransform*>(MakeNode("Badge", Find("Canvas/Stretch"), {40, 40})->GetTransform());
    badge->SetAnchors({0, 1}, {0, 1});
    badge->SetPivot({0, 1});
  }
};

TEST_F(RectLayoutTest, AnchorsAndPivotsAtSeveralResolutions) {
  BuildScreen();
  struct Case {
    int width, height;
    Rect stretch, corner, centre, bottom, badge;
  };
  // The scaler matches the 1080 reference width: 540 wide halves every size; a taller phone is taller in canvas
  // units, so only what is anchored to the top or stretched moves.
  const Case cases[] = {
      {1080,
       1920,
       {10, 20, 1040, 1860},
       {960, 1850, 100, 50},
       {440, 1010, 200, 100},
       {0, 0, 1080, 150},
       {10, 1840, 40, 40}},
      {1080,
       2340,
       {10, 20, 1040, 2280},
       {960, 2270, 100, 50},
       {440, 1220, 200, 100},
       {0, 0, 1080, 150},
       {10, 2260, 40, 40}},
      {540, 960, {5, 10, 520, 930}, {480, 925, 50, 25}, {220, 505, 100, 50}, {0, 0, 540, 75}, {5, 920, 20, 20}},
  };
  for (const Case& c : cases) {
    // The same tree is resized for each case and read with no Step between, so the rectangles must
    // follow the screen at once. At 1080 x 2340 Centre's bottom edge is 2340 / 2 + 100 - 50 =
    // 1220.
    Screen::SetSize(c.width, c.height);
    const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) + " ";
    ExpectRect(ScreenRect("Canvas"), {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, at + "canvas");
    ExpectRect(ScreenRect("Canvas/Stretch"), c.stretch, at + "stretch");
    ExpectRect(ScreenRect("Canvas/Corner"), c.corner, at + "corner");
    ExpectRect(ScreenRect("Canvas/Centre"), c.centre, at + "centre");
    ExpectRect(ScreenRect("Canvas/Bottom"), c.bottom, at + "bottom");
    ExpectRect(ScreenRect("Canvas/Stretch/Badge"), c.badge, at + "badge");
  }
}

TEST_F(RectLayoutTest, OffsetsAndSizeReadBackInCanvasUnits) {
  BuildScreen();
  Screen::SetSize(540, 960);
  RectTransform* stretch = RectOf("Canvas/Stretch");
  EXPECT_EQ(stretch->OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(stretch->OffsetMax(), Vector2(-30, -40));
  EXPECT_EQ(stretch->Size(), Vector2(1040, 1860));
  // Right minus left offset and top minus bottom: -30 - 10 = -40 and -40 - 20 = -60. The halved
  // screen does not show in these values.
  EXPECT_EQ(stretch->SizeDelta(), Vector2(-40, -60));
  // World corners do include the scale of 0.5: the left edge is 960 * 0.5 = 480 and the top edge
  // 1900 * 0.5 = 950.
  const auto corners = RectOf("Canvas/Corner")->GetWorldCorners();
  EXPECT_NEAR(corners[0].x, 480, 0.01f);  // bottom-left
  EXPECT_NEAR(corners[2].y, 950, 0.01f);  // top-right
}

TEST_F(RectLayoutTest, ReparentingKeepsTheWorldPositionOrTheAnchoring) {
  BuildScreen();
  RectTransform* centre = RectOf("Canvas/Centre");
  const Rect before = ScreenRect("Canvas/Centre");
  centre->SetParent(RectOf("Canvas/Stretch"), true);
  ExpectRect(ScreenRect("Canvas/Stretch/Centre"), before, "world position kept");
  // Kept world position shows as a new anchored position relative to the new parent's centre.
  EXPECT_NEAR(centre->AnchoredPosition().x, 10, 0.01f);
  // Stretch is centred at (530, 950) because its insets are uneven, and Centre at (540, 1060); the
  // difference is (10, 110).
  EXPECT_NEAR(centre->AnchoredPosition().y, 110, 0.01f);

  centre->SetParent(RectOf("Canvas"), false);
  EXPECT_NEAR(centre->AnchoredPosition().y, 110, 0.01f);  // local values kept: the anchoring stays
  // The same (10, 110) now counts from the canvas centre (540, 960), so the node is centred at
  // (550, 1070) and its lower left corner is at (450, 1020).
  ExpectRect(ScreenRect("Canvas/Centre"), {450, 1020, 200, 100}, "anchoring kept");
}

TEST_F(RectLayoutTest, DirectLocalPositionWritesBecomeTheAnchoredPosition) {
  BuildScreen();
  RectTransform* centre = RectOf("Canvas/Centre");
  // Centre is anchored to the middle of the canvas, so its local x and y are its anchored
  // position. The depth of 5 is kept in the 3D form.
  centre->SetLocalPosition({30, -40, 5});
  EXPECT_EQ(centre->AnchoredPosition(), Vector2(30, -40));
  EXPECT_EQ(centre->AnchoredPosition3D().z, 5);
  centre->Translate({10, 0, 0});
  EXPECT_EQ(centre->AnchoredPosition(), Vector2(40, -40));
  // And it survives a change of the parent's size.
  Screen::SetSize(1080, 2340);
  ExpectRect(ScreenRect("Canvas/Centre"), {1080 / 2.0f + 40 - 100, 1170 - 40 - 50, 200, 100}, "after resize");
}

TEST_F(RectLayoutTest, ZeroSizedScreenGivesFiniteRectangles) {
  BuildScreen();
  Screen::SetSize(0, 0);
  // The list includes a child of a stretched node, so a division by zero higher up would show in
  // the node that inherits it.
  for (const char* path : {"Canvas", "Canvas/Stretch", "Canvas/Corner", "Canvas/Stretch/Badge"}) {
    const Rect r = ScreenRect(path);
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height)) << path;
  }
  // The width ratio would be 0 here. A factor of 1 keeps conversions back to canvas units from
  // dividing by zero.
  EXPECT_EQ(Find("Canvas")->GetComponent<Canvas>()->ScaleFactor(), 1.0f);
}

TEST(CanvasScalerTest, ScaleFactorForScreensAndModes) {
  CanvasScaler scaler;
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1080, 1920});
  struct Case {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float factor;
  };
  // Matching blends the width and height ratios: 0 takes the width, 1 the height, and 0.5 their
  // geometric mean, so ratios 2 and 1 give the square root of 2. For the same ratios Expand takes
  // the smaller one and Shrink the larger.
  const Case cases[] = {
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {540, 960}, 0.5f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {1080, 2340}, 1.0f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, {1080, 3840}, 2.0f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2160, 1920}, std::sqrt(2.0f)},
      {CanvasScaler::ScreenMatchMode::Expand, 0, {2160, 1920}, 1.0f},
      {CanvasScaler::ScreenMatchMode::Shrink, 0, {2160, 1920}, 2.0f},
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {0, 1920}, 1.0f},  // no area: no zero factor
      {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, {0, 0}, 1.0f},
  };
  for (const Case& c : cases) {
    scaler.SetScreenMatchMode(c.mode);
    scaler.SetMatchWidthOrHeight(c.match);
    // The second argument is the screen density, which has no influence in this mode.
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen, 420), c.factor, 1e-5f) << c.screen.x << "x" << c.screen.y;
  }
  scaler.SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
  // Here the density decides and the screen size does not: 192 gives 2, so a factor of 1 stands
  // for 96.
  EXPECT_NEAR(scaler.ComputeScaleFactor({1080, 1920}, 192), 2.0f, 1e-5f);
  EXPECT_NEAR(scaler.ComputeScaleFactor({1080, 1920}, 0), 1.0f, 1e-5f);  // the fallback density
}

TEST(SafeAreaTest, AnchorsFitTheSafeAreaAndRefuseAZeroSizedCanvas) {
  Vector2 anchorMin{-1, -1};
  Vector2 anchorMax{-1, -1};
  ASSERT_TRUE(Screen::SafeAreaAnchors({0, 60, 1080, 1800}, {0, 0, 1080, 1920}, anchorMin, anchorMax));
  EXPECT_NEAR(anchorMin.y, 60.0f / 1920.0f, 1e-6f);
  // The top anchor is the area's upper edge, 60 + 1800 = 1860, as a share of the height.
  EXPECT_NEAR(anchorMax.y, 1860.0f / 1920.0f, 1e-6f);
  EXPECT_EQ(anchorMax.x, 1.0f);

  // Values that no valid area would give, so the last check shows that the refused calls wrote
  // nothing.
  anchorMin = anchorMax = {-1, -1};
  EXPECT_FALSE(Screen::SafeAreaAnchors({0, 0, 0, 0}, {0, 0, 0, 0}, anchorMin, anchorMax));
  EXPECT_FALSE(Screen::SafeAreaAnchors({0, 0, 100, 100}, {0, 0, 1080, 0}, anchorMin, anchorMax));
  EXPECT_FALSE(Screen::SafeAreaAnchors({NAN, 0, 100, 100}, {0, 0, 1080, 1920}, anchorMin, anchorMax));
  EXPECT_FALSE(Screen::SafeAreaAnchors({0, 0, INFINITY, 100}, {0, 0, 1080, 1920}, anchorMin, anchorMax));
  EXPECT_EQ(anchorMin, Vector2(-1, -1));  // untouched
}

TEST_F(RectLayoutTest, SafeAreaFollowsTheScreen) {
  Screen::SetSafeArea({0, 80, 1080, 1760});
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 80, 1080, 1760));
  Screen::SetSize(540, 960);  // a partial safe area is clipped, not scaled
  // The old area reached up to 80 + 1760 = 1840. Cut at the new height of 960 it keeps 960 - 80 =
  // 880.
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 80, 540, 880));
  Screen::SetSafeArea({0, 0, 540, 960});
  Screen::SetSize(1080, 1920);  // a full one grows with the screen
  EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 1920));
}

}  // namespace
}  // namespace engine
