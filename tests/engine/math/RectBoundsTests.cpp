/*
 * Compares rectangles, boxes, rays and planes with results worked out by hand; the expected
 * numbers follow from the shapes built in the test. Two of the tests change a shape in place, so a
 * check there relies on the calls before it and their order matters. Rounding is allowed for where
 * FLOAT_EQ or VectorNear is used; the other values must match exactly.
 */
#include <gtest/gtest.h>

#include "MathTestHelpers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

using test::VectorNear;

TEST(Rect, EdgesCentreAndSize) {
  Rect r{1.0f, 2.0f, 10.0f, 20.0f};
  EXPECT_EQ(r.XMax(), 11.0f);
  EXPECT_EQ(r.Center(), Vector2(6.0f, 12.0f));
  r.SetXMin(3.0f);  // keeps the right edge
  EXPECT_EQ(r.XMax(), 11.0f);
  EXPECT_EQ(r.width, 8.0f);
  // The y minimum stays at 2, so a maximum of 30 gives a height of 28.
  r.SetYMax(30.0f);
  EXPECT_EQ(r.height, 28.0f);
  // Moving the centre keeps the size, here 8 by 28, so the minimum lands half of that below zero.
  r.SetCenter({0.0f, 0.0f});
  EXPECT_EQ(r.Min(), Vector2(-4.0f, -14.0f));
  EXPECT_EQ(Rect::MinMaxRect(1.0f, 2.0f, 4.0f, 8.0f), Rect(1.0f, 2.0f, 3.0f, 6.0f));
}

TEST(Rect, ContainsIsHalfOpenAndOverlapsExcludesTouchingEdges) {
  const Rect r{0.0f, 0.0f, 10.0f, 10.0f};
  EXPECT_TRUE(r.Contains(Vector2{0.0f, 0.0f}));
  EXPECT_FALSE(r.Contains(Vector2{10.0f, 5.0f}));
  EXPECT_TRUE(r.Contains(Vector3{5.0f, 5.0f, 99.0f}));
  // The negative size makes this cover 0 to 10 on both axes, starting from the far corner. It
  // holds no point unless the last argument allows inverted rectangles.
  const Rect inverted{10.0f, 10.0f, -10.0f, -10.0f};
  EXPECT_FALSE(inverted.Contains(Vector2{5.0f, 5.0f}));
  EXPECT_TRUE(inverted.Contains(Vector2{5.0f, 5.0f}, true));
  EXPECT_TRUE(r.Overlaps({9.0f, 9.0f, 5.0f, 5.0f}));
  EXPECT_FALSE(r.Overlaps({10.0f, 0.0f, 5.0f, 5.0f}));
  EXPECT_FALSE(r.Overlaps({5.0f, 5.0f, -10.0f, -10.0f}));
  EXPECT_TRUE(r.Overlaps({5.0f, 5.0f, -10.0f, -10.0f}, true));
  // A quarter of the width gives 0.25; y = 20 lies past the edge and is clamped to 1.
  EXPECT_EQ(Rect::PointToNormalized(r, {2.5f, 20.0f}), Vector2(0.25f, 1.0f));
}

TEST(Bounds, ContainsIntersectsAndClosestPoint) {
  const Bounds box{{0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f}};
  EXPECT_EQ(box.Min(), Vector3(-1.0f, -2.0f, -3.0f));
  EXPECT_TRUE(box.Contains({1.0f, 2.0f, 3.0f}));  // faces included
  EXPECT_FALSE(box.Contains({1.01f, 0.0f, 0.0f}));
  EXPECT_TRUE(box.Intersects(Bounds{{2.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}}));  // touching
  EXPECT_FALSE(box.Intersects(Bounds{{2.1f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}}));
  EXPECT_EQ(box.ClosestPoint({5.0f, 0.5f, -9.0f}), Vector3(1.0f, 0.5f, -3.0f));
  EXPECT_EQ(box.ClosestPoint({0.5f, 0.5f, 0.5f}), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_FLOAT_EQ(box.SqrDistance({4.0f, 0.0f, 0.0f}), 9.0f);
}

TEST(Bounds, EncapsulateAndExpandGrowTheBox) {
  Bounds box{{0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}};
  box.Encapsulate(Vector3{3.0f, 0.0f, 0.0f});
  EXPECT_EQ(box.Min(), Vector3(-1.0f, -1.0f, -1.0f));
  EXPECT_EQ(box.Max(), Vector3(3.0f, 1.0f, 1.0f));
  box.Encapsulate(Bounds{{0.0f, 5.0f, 0.0f}, {1.0f, 1.0f, 1.0f}});
  EXPECT_EQ(box.Max(), Vector3(3.0f, 5.5f, 1.0f));
  // The amount is added to the whole size, so each face moves by half of it: 3 becomes 4 and 5.5
  // becomes 6.5.
  box.Expand(2.0f);
  EXPECT_EQ(box.Max(), Vector3(4.0f, 6.5f, 2.0f));
  box.SetMinMax({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, 6.0f});
  EXPECT_EQ(box.center, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(box.Size(), Vector3(2.0f, 4.0f, 6.0f));
}

TEST(Bounds, IntersectRayReportsTheEntryDistance) {
  // The box spans 9 to 11 in z, so a ray from the origin meets its near face at 9.
  const Bounds box{{0.0f, 0.0f, 10.0f}, {2.0f, 2.0f, 2.0f}};
  float distance = -1.0f;
  EXPECT_TRUE(box.IntersectRay(Ray{Vector3::zero, Vector3::forward}, distance));
  EXPECT_FLOAT_EQ(distance, 9.0f);
  EXPECT_TRUE(box.IntersectRay(Ray{{0.0f, 0.0f, 10.0f}, Vector3::up}, distance));
  EXPECT_EQ(distance, 0.0f);                                                  // starts inside
  EXPECT_FALSE(box.IntersectRay(Ray{Vector3::zero, Vector3::back}));          // box behind
  EXPECT_FALSE(box.IntersectRay(Ray{{0.0f, 3.0f, 0.0f}, Vector3::forward}));  // parallel, outside the slab
}

TEST(RayPlane, RayNormalisesAndPlaneRaycasts) {
  const Ray ray{{0.0f, 5.0f, 0.0f}, {0.0f, -2.0f, 0.0f}};
  EXPECT_EQ(ray.Direction(), Vector3::down);
  EXPECT_EQ(ray.GetPoint(2.0f), Vector3(0.0f, 3.0f, 0.0f));

  const Plane ground{Vector3::up, Vector3{0.0f, 1.0f, 0.0f}};
  float enter = 0.0f;
  EXPECT_TRUE(ground.Raycast(ray, enter));
  EXPECT_FLOAT_EQ(enter, 4.0f);
  // Pointing away, the ray's line meets the plane behind its start: the call returns false and
  // leaves a negative distance. A parallel ray also returns false, but with zero, so the two
  // misses can be told apart.
  EXPECT_FALSE(ground.Raycast(Ray{{0.0f, 5.0f, 0.0f}, Vector3::up}, enter));
  EXPECT_LT(enter, 0.0f);
  EXPECT_FALSE(ground.Raycast(Ray{{0.0f, 5.0f, 0.0f}, Vector3::right}, enter));
  EXPECT_EQ(enter, 0.0f);
  EXPECT_FLOAT_EQ(ground.GetDistanceToPoint({3.0f, 4.0f, 0.0f}), 3.0f);
  EXPECT_TRUE(VectorNear(ground.ClosestPointOnPlane({3.0f, 4.0f, 2.0f}), {3.0f, 1.0f, 2.0f}, 1e-6f));
  const Plane fromPoints{Vector3::zero, Vector3::forward, Vector3::right};
  EXPECT_TRUE(VectorNear(fromPoints.normal, Vector3::up, 1e-6f));
}

}  // namespace
}  // namespace engine
