#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/diagnostics/LogCapture.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMesh.h"

namespace engine {
namespace {

NavMeshBuildSource Wall(float minX, float minY, float maxX, float maxY) {
  Vector3 center((minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0.0f);
  Vector3 size(maxX - minX, maxY - minY, 2.0f);
  return NavMeshBuildSource::Box(Matrix4x4::Translate(center), Vector3::zero, size, NavMeshArea::NotWalkable);
}

NavMeshBuildSource Ground(float minX, float minY, float maxX, float maxY) {
  std::vector<Vector3> vertices = {{minX, minY, 0}, {maxX, minY, 0}, {maxX, maxY, 0}, {minX, maxY, 0}};
  return NavMeshBuildSource::Triangles(Matrix4x4::identity, vertices, {0, 1, 2, 0, 2, 3}, NavMeshArea::Walkable);
}

/// A U-shaped course on the plane 0..30 x 0..20: a wall from the left edge to x = 24 splits it into a lower and an
/// upper lane joined on the right.
std::shared_ptr<NavMesh> UCourse() { return NavMesh::Build({Ground(0, 0, 30, 20), Wall(0, 9, 24, 11)}); }

// True when segment ab crosses the axis-aligned rectangle (tested by sampling; the rectangle is wide).
bool CrossesRectangle(const Vector3& a, const Vector3& b, float minX, float minY, float maxX, float maxY) {
  for (int i = 0; i <= 200; ++i) {
    Vector3 p = Vector3::LerpUnclamped(a, b, static_cast<float>(i) / 200.0f);
    if (p.x > minX && p.x < maxX && p.y > minY && p.y < maxY) return true;
  }
  return false;
}

TEST(NavMeshTest, PathAroundAUShapedCourseIsLongerThanTheStraightLine) {
  auto mesh = UCourse();
  ASSERT_NE(mesh, nullptr);
  Vector3 start(2, 4, 0);
  Vector3 finish(2, 16, 0);

  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath(start, finish, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.Corners().size(), 3u);
  EXPECT_TRUE(Vector3::Approximately(path.Corners().front(), start, 1e-3f));
  EXPECT_TRUE(Vector3::Approximately(path.Corners().back(), finish, 1e-3f));

  // Around the wall's free end at x = 24 and back: at least 2 * 22 + 2 units, against 12 straight across.
  EXPECT_GT(path.Length(), 44.0f);
  EXPECT_LT(path.Length(), 52.0f);
  for (std::size_t i = 1; i < path.Corners().size(); ++i) {
    EXPECT_FALSE(CrossesRectangle(path.Corners()[i - 1], path.Corners()[i], 0, 9, 24, 11)) << "segment " << i;
  }
  // The corners keep the agent radius from the wall's end.
  bool passesTheEnd = false;
  for (const Vector3& corner : path.Corners()) passesTheEnd |= corner.x >= 24.3f;
  EXPECT_TRUE(passesTheEnd);
}

TEST(NavMeshTest, PathLengthIsTheSumOfTheCornerDistances) {
  auto mesh = UCourse();
  ASSERT_NE(mesh, nullptr);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({2, 4, 0}, {2, 16, 0}, path));
  float sum = 0.0f;
  for (std::size_t i = 1; i < path.Corners().size(); ++i)
    sum += Vector3::Distance(path.Corners()[i - 1], path.Corners()[i]);
  EXPECT_FLOAT_EQ(path.Length(), sum);

  NavMeshPath straight;
  ASSERT_TRUE(mesh->CalculatePath({2, 4, 0}, {20, 4, 0}, straight));
  EXPECT_EQ(straight.Corners().size(), 2u);
  EXPECT_NEAR(straight.Length(), 18.0f, 1e-3f);
}

TEST(NavMeshTest, QueriesIgnoreDepthAndAnswerAtThePlaneDepth) {
  NavMeshBuildSettings settings;
  settings.planeDepth = 0.5f;
  auto mesh = NavMesh::Build({Ground(0, 0, 30, 20), Wall(0, 9, 24, 11)}, settings);
  ASSERT_NE(mesh, nullptr);
  NavMeshPath near;
  NavMeshPath far;
  ASSERT_TRUE(mesh->CalculatePath({2, 4, 1.0f}, {2, 16, 1.0f}, near));
  ASSERT_TRUE(mesh->CalculatePath({2, 4, -7.0f}, {2, 16, 3.0f}, far));
  EXPECT_FLOAT_EQ(near.Length(), far.Length());
  for (const Vector3& corner : near.Corners()) EXPECT_FLOAT_EQ(corner.z, 0.5f);
}

TEST(NavMeshTest, UnreachableDestinationGivesAPartialPathEndingOnTheNearSide) {
  // A wall across the whole plane: the upper half cannot be reached from the lower one.
  auto mesh = NavMesh::Build({Ground(0, 0, 30, 20), Wall(-1, 9, 31, 11)});
  ASSERT_NE(mesh, nullptr);
  NavMeshPath path;
  ASSERT_TRUE(mesh->CalculatePath({5, 4, 0}, {5, 16, 0}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.Corners().empty());
  EXPECT_LT(path.Corners().back().y, 9.0f);
  EXPECT_NEAR(path.Corners().back().x, 5.0f, 0.5f);
}

TEST(NavMeshTest, EndsOffTheMeshGiveNoPath) {
  auto mesh = UCourse();
  ASSERT_NE(mesh, nullptr);
  NavMeshPath path;
  EXPECT_FALSE(mesh->CalculatePath({-40, 4, 0}, {2, 16, 0}, path));  // start far outside the plane
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.Corners().empty());
  EXPECT_FALSE(mesh->CalculatePath({2, 4, 0}, {60, 16, 0}, path));  // destination far outside it
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathInvalid);

  // Inside the wall, but within the sample distance of the upper lane: taken onto it.
  EXPECT_TRUE(mesh->CalculatePath({2, 4, 0}, {12, 10.5f, 0}, path));
  EXPECT_EQ(path.Status(), NavMeshPathStatus::PathComplete);
  EXPECT_GE(path.Corners().back().y, 11.4f);
}

// The ranking asks one destination again and again between ever new starts, and the mesh keeps its latest answers:
// whatever the order of the questions, each gets the answer a mesh that never heard it gives.
TEST(NavMeshTest, RepeatedQuestionsGetTheAnswersOfFirstOnes) {
  struct Query {
    Vector3 point;
    float reach;
  };
  const Vector3 finish(2, 16, 0);
  const std::vector<Query> queries = {
      {finish, 2.0f},           {{2, 4, 0}, 2.0f},   {finish, 2.0f},         {{10, 10.2f, 0}, 2.0f},
      {{10, 10.2f, 0}, 0.5f},  // the same point, another reach: no mesh point in it
      {finish, 2.0f},           {{-40, 4, 0}, 2.0f}, {{10, 10.2f, 0}, 2.0f}, {{0.0f, 0.0f, 0}, 2.0f},
      {{-0.0f, 0.0f, 0}, 2.0f}, {finish, 2.0f},      {{28, 3, 0}, 2.0f},     {{2, 4, 0}, 2.0f}};
  auto asked = UCourse();
  ASSERT_NE(asked, nullptr);
  int paths = 0;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    auto fresh = UCourse();
    ASSERT_NE(fresh, nullptr);
    const Query& q = queries[i];
    NavMeshHit got;
    NavMeshHit want;
    ASSERT_EQ(asked->SamplePosition(q.point, got, q.reach), fresh->SamplePosition(q.point, want, q.reach)) << i;
    EXPECT_EQ(got.position, want.position) << i;
    EXPECT_EQ(got.distance, want.distance) << i;

    NavMeshPath gotPath;
    NavMeshPath wantPath;
    ASSERT_EQ(asked->CalculatePath(q.point, finish, gotPath), fresh->CalculatePath(q.point, finish, wantPath)) << i;
    EXPECT_EQ(gotPath.Corners(), wantPath.Corners()) << i;
    EXPECT_EQ(gotPath.Status(), wantPath.Status()) << i;
    paths += gotPath.Corners().empty() ? 0 : 1;
  }
  EXPECT_GE(paths, 8);
}

TEST(NavMeshTest, SamplePositionSnapsOutOfObstaclesWithinTheDistance) {
  auto mesh = UCourse();
  ASSERT_NE(mesh, nullptr);
  NavMeshHit hit;
  ASSERT_TRUE(mesh->SamplePosition({10, 10.2f, 3}, hit, 2.0f));
  EXPECT_TRUE(hit.hit);
  EXPECT_GE(hit.position.y, 11.4f);  // wall top edge 11 plus the agent radius
  EXPECT_NEAR(hit.distance, hit.position.y - 10.2f, 1e-3f);
  EXPECT_FLOAT_EQ(hit.position.z, 0.0f);

  EXPECT_FALSE(mesh->SamplePosition({10, 10.2f, 0}, hit, 0.5f));
  EXPECT_FALSE(hit.hit);
  EXPECT_TRUE(mesh->SamplePosition({5, 5, 0}, hit, 0.1f));
  EXPECT_NEAR(hit.distance, 0.0f, 1e-4f);
}

TEST(NavMeshTest, ABoxCastsItsRotatedOutlineOnThePlane) {
  // A 6 x 6 square turned by 45 degrees about the depth axis, in the middle of an open plane.
  Matrix4x4 turned = Matrix4x4::TRS({15, 10, 0}, Quaternion::Euler(0, 0, 45), Vector3::one);
  auto mesh = NavMesh::Build(
      {Ground(0, 0, 30, 20), NavMeshBuildSource::Box(turned, Vector3::zero, {6, 6, 2}, NavMeshArea::NotWalkable)});
  ASSERT_NE(mesh, nullptr);
  NavMeshHit hit;
  // The corner of the unturned square lies outside the turned one: walkable.
  EXPECT_TRUE(mesh->SamplePosition({17.9f, 12.9f, 0}, hit, 0.05f));
  // On the turned square's diagonal, 3.5 from the centre: inside.
  EXPECT_FALSE(mesh->SamplePosition({18.5f, 10, 0}, hit, 0.05f));
}

TEST(NavMeshTest, WithoutGroundThePlaneSurroundsTheObstacles) {
  NavMeshBuildSettings settings;
  settings.planeMargin = 3.0f;
  auto mesh = NavMesh::Build({Wall(0, 0, 10, 2), Wall(0, 8, 10, 10)}, settings);
  ASSERT_NE(mesh, nullptr);
  NavMeshHit hit;
  EXPECT_TRUE(mesh->SamplePosition({5, 5, 0}, hit, 0.05f));   // between the walls
  EXPECT_TRUE(mesh->SamplePosition({-2, 5, 0}, hit, 0.05f));  // inside the margin
  EXPECT_FALSE(mesh->SamplePosition({-6, 5, 0}, hit, 1.0f));  // beyond it
}

TEST(NavMeshTest, BuildFailsLoudlyWhenNothingIsWalkable) {
  LogCapture capture;
  EXPECT_EQ(NavMesh::Build({}), nullptr);
  // The ground is narrower than twice the agent radius: erosion leaves nothing.
  EXPECT_EQ(NavMesh::Build({Ground(0, 0, 20, 0.6f)}), nullptr);
  EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
}

}  // namespace
}  // namespace engine
