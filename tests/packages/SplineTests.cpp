/*
 * Checks the spline component's geometry: positions, directions, arc lengths and distance-based
 * travel on linear, Catmull-Rom and Bezier splines. Two measures run through the tests: a percent
 * is divided evenly among the segments whatever their lengths, while a travelled distance is
 * counted in units along the curve. The expected values come from shapes whose lengths are known,
 * such as right angles and circles. The last tests cover the object's transform and splines with
 * too few points to have a length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "packages/spline/Spline.h"
#include "support/EngineFixture.h"

namespace packages::spline {
namespace {

using engine::GameObject;
using engine::Vector3;

class SplineTest : public testing_support::EngineFixture {
 protected:
  // Type and closing are set before the points, and the spline is left on a new object with no
  // placement of its own, so local and world positions agree until a test moves it.
  Spline* MakeSpline(std::vector<Vector3> positions, SplineType type, bool closed = false) {
    Spline* spline = GameObject::Create("Path")->AddComponent<Spline>();
    std::vector<SplinePoint> points;
    for (const Vector3& p : positions) points.emplace_back(p);
    spline->SetType(type);
    spline->SetClosed(closed);
    spline->SetPoints(points);
    return spline;
  }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_TRUE(Vector3::Approximately(actual, expected, tolerance))
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(SplineTest, PercentsAreSpreadOverSegmentsAndTravelOverLength) {
  // Two segments of different lengths: 10 right, then 30 up.
  Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}, {10, 30, 0}}, SplineType::Linear);
  EXPECT_NEAR(spline->CalculateLength(), 40.0f, 1e-4f);
  ExpectNear(spline->EvaluatePosition(0.5), {10, 0, 0}, 1e-5f, "half the percent is the second point");
  // With two segments, 0.75 is half of the second one, so 15 of its 30 units up. By length it
  // would have been 30 of 40 units, at y = 20.
  ExpectNear(spline->EvaluatePosition(0.75), {10, 15, 0}, 1e-5f, "three quarters");
  ExpectNear(spline->Evaluate(0.25).forward, Vector3::right, 1e-5f, "forward on the first segment");
  ExpectNear(spline->Evaluate(0.9).forward, Vector3::up, 1e-5f, "forward on the second segment");

  EXPECT_NEAR(spline->Travel(0.0, 5.0f), 0.25, 1e-6);    // half of the first segment
  EXPECT_NEAR(spline->Travel(0.0, 25.0f), 0.75, 1e-6);   // 10 + 15: half of the second
  // Percent 0.25 lies 5 units in; 20 more make 25, which is 15 into the 30-unit second segment, so
  // 0.5 + 0.25.
  EXPECT_NEAR(spline->Travel(0.25, 20.0f), 0.75, 1e-6);  // from a percent, not from the start
  EXPECT_DOUBLE_EQ(spline->Travel(0.75, 100.0f), 1.0);   // the end is reached exactly
  EXPECT_NEAR(spline->Travel(1.0, 15.0f, SplineDirection::Backward), 0.75, 1e-6);
  // Only 5 units lie behind percent 0.25, so going back 6 stops at the start instead of going
  // negative.
  EXPECT_DOUBLE_EQ(spline->Travel(0.25, 6.0f, SplineDirection::Backward), 0.0);
  EXPECT_NEAR(spline->Travel(0.75, -20.0f), 0.25, 1e-6);  // a negative distance goes back
  // The last 5 units of the first segment and the first 15 of the second.
  EXPECT_NEAR(spline->CalculateLength(0.25, 0.75), 20.0f, 1e-4f);
}

TEST_F(SplineTest, PlacingItemsEveryFewUnitsStopsAtTheEnd) {
  Spline* spline = MakeSpline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, SplineType::Linear);
  struct Case {
    float spacing;
    int expected;
  };
  // The path is 20 units long. Spacing 3 places items at 0, 3 and so on to 18, which makes 7.
  // Spacing 5 places 4, because the step to 20 lands on the end and ends the loop. Spacing 25
  // overshoots at once, leaving only the item at the start.
  for (const Case& c : {Case{3.0f, 7}, Case{5.0f, 4}, Case{25.0f, 1}}) {
    int placed = 0;
    std::vector<Vector3> positions;
    // The loop ends only because travel returns exactly 1.0 at the end; the cap of 100 keeps a
    // travel that stalls from hanging the test.
    for (double p = 0.0; p < 1.0 && placed < 100; p = spline->Travel(p, c.spacing)) {
      positions.push_back(spline->EvaluatePosition(p));
      ++placed;
    }
    EXPECT_EQ(placed, c.expected) << "spacing " << c.spacing;
    // At most the first three gaps are measured, and only those on the first segment, where y
    // stays 0. Across the corner the straight distance is shorter than the path.
    for (std::size_t i = 1; i + 1 < positions.size() && i < 4; ++i) {
      // Straight stretches keep the spacing exactly.
      if (positions[i].y == 0.0f && positions[i - 1].y == 0.0f) {
        EXPECT_NEAR(Vector3::Distance(positions[i - 1], positions[i]), c.spacing, 1e-3f);
      }
    }
  }
}

TEST_F(SplineTest, SmoothSplinesPassThroughTheirPointsAndMeasureTheirArc) {
  // Catmull-Rom through 32 points of a circle of radius 10.
  std::vector<Vector3> circle;
  for (int i = 0; i < 32; ++i) {
    float angle = engine::Mathf::PI * 2.0f * static_cast<float>(i) / 32.0f;
    circle.emplace_back(10.0f * std::cos(angle), 10.0f * std::sin(angle), 0.0f);
  }
  Spline* ring = MakeSpline(circle, SplineType::CatmullRom, true);
  EXPECT_NEAR(ring->CalculateLength(), 2.0f * engine::Mathf::PI * 10.0f, 0.05f);
  // Closing adds a segment from the last point to the first, so 32 points make 32 segments and a
  // quarter of the percents is 8 segments on.
  ExpectNear(ring->EvaluatePosition(0.25), circle[8], 1e-4f, "a control point");
  ExpectNear(ring->EvaluatePosition(1.0), circle[0], 1e-4f, "a closed spline ends where it starts");
  EXPECT_NEAR(ring->Evaluate(0.3).position.Magnitude(), 10.0f, 0.01f);

  // A quarter circle of radius 10 as one Bezier segment (handle length 10 * 0.5523).
  Spline* arc = GameObject::Create("Arc")->AddComponent<Spline>();
  arc->SetType(SplineType::Bezier);
  SplinePoint start(Vector3(10, 0, 0));
  // Handles are given as points in the spline's space, not as offsets: tangent2 shapes the way out
  // of a point and tangent the way into it.
  start.tangent2 = Vector3(10, 5.523f, 0);
  SplinePoint end(Vector3(0, 10, 0));
  end.tangent = Vector3(5.523f, 10, 0);
  arc->SetPoints({start, end});
  EXPECT_NEAR(arc->CalculateLength(), engine::Mathf::PI * 5.0f, 0.02f);
  EXPECT_NEAR(arc->EvaluatePosition(0.5).Magnitude(), 10.0f, 0.01f);
  ExpectNear(arc->Evaluate(0.0).forward, Vector3::up, 1e-4f, "leaves along its handle");
}

TEST_F(SplineTest, LocalPointsFollowTheObjectAndLengthsFollowItsScale) {
  Spline* spline = MakeSpline({{0, 0, 0}, {4, 0, 0}}, SplineType::Linear);
  EXPECT_NEAR(spline->CalculateLength(), 4.0f, 1e-5f);
  engine::Transform* transform = spline->GetTransform();
  transform->SetPosition({100, 5, 0});
  transform->SetLocalScale({2, 2, 2});
  // The local middle (2, 0, 0) is doubled by the scale and then moved by 100 and 5. The length
  // doubles too, so 2 units of travel are now a quarter of 8.
  ExpectNear(spline->EvaluatePosition(0.5), {104, 5, 0}, 1e-4f, "moved and scaled");
  EXPECT_NEAR(spline->CalculateLength(), 8.0f, 1e-4f);
  EXPECT_NEAR(spline->Travel(0.0, 2.0f), 0.25, 1e-6);

  spline->SetSpace(SplineSpace::World);
  ExpectNear(spline->EvaluatePosition(0.5), {2, 0, 0}, 1e-5f, "world points ignore the object");
  EXPECT_NEAR(spline->CalculateLength(), 4.0f, 1e-5f);
}

TEST_F(SplineTest, DegenerateSplinesStayDefined) {
  Spline* empty = GameObject::Create("Empty")->AddComponent<Spline>();
  EXPECT_EQ(empty->CalculateLength(), 0.0f);
  // With no length to cover, any positive distance reaches the end, so a placing loop like the one
  // above still finishes. A distance of zero leaves the percent as it was, as the last check
  // shows.
  EXPECT_DOUBLE_EQ(empty->Travel(0.0, 1.0f), 1.0);
  Spline* single = MakeSpline({{3, 4, 5}}, SplineType::CatmullRom);
  ExpectNear(single->EvaluatePosition(0.7), {3, 4, 5}, 1e-6f, "one point");
  EXPECT_DOUBLE_EQ(single->Travel(0.0, 0.5f), 1.0);
  EXPECT_DOUBLE_EQ(single->Travel(0.3, 0.0f), 0.3);
}

}  // namespace
}  // namespace packages::spline
