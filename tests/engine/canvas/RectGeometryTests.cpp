/*
 * Checks the anchor, pivot, offset and size arithmetic on a plain value, with the parent rectangle
 * passed in and no scene objects.
 */
#include <gtest/gtest.h>

#include "engine/canvas/RectGeometry.h"

namespace engine {
namespace {

TEST(RectGeometryTest, OffsetsRoundTripThroughSizeDeltaAndPosition) {
  RectGeometry g;
  g.anchorMin = {0, 0};
  g.anchorMax = {1, 1};
  g.pivot = {0.25f, 0.75f};
  g.SetOffsetMin({10, 20});
  g.SetOffsetMax({-30, -40});
  EXPECT_EQ(g.OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(g.OffsetMax(), Vector2(-30, -40));
  const Rect parent(0, 0, 200, 100);
  // The parent's size less the insets: 200 - 10 - 30 = 160 and 100 - 20 - 40 = 40.
  EXPECT_EQ(g.Size(parent), Vector2(160, 40));
  // The pivot sits at its share of the inset rectangle.
  EXPECT_EQ(g.ReferencePoint(parent) + g.anchoredPosition, Vector2(10 + 160 * 0.25f, 20 + 40 * 0.75f));
}

TEST(RectGeometryTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
  RectGeometry g;
  g.anchorMin = {0.25f, 0};
  g.anchorMax = {0.75f, 1};
  const Rect parent(-100, -50, 200, 100);
  g.SetSizeWithCurrentAnchors(0, 150, parent);
  g.SetSizeWithCurrentAnchors(1, 10, parent);
  EXPECT_EQ(g.Size(parent), Vector2(150, 10));
  // The size delta is what the anchors do not cover: they span 100 on both axes, so 150 - 100 = 50
  // and 10 - 100 = -90.
  EXPECT_EQ(g.sizeDelta, Vector2(50, -90));
}

}  // namespace
}  // namespace engine
