#include "SceneShapes.h"
#include "engine/math/SameBits.h"
#include "engine/physics/bullet/SceneQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

// Rays find static colliders through the queries' own tree; these tests hold its answers to those of a walk of the
// broadphase's trees, bit for bit, on a small course and while the course changes.

namespace engine {
namespace {

struct Ray {
  btVector3 origin;
  btVector3 direction;
  float reach;
  QueryFilter filter;
};

std::string Describe(const Ray& ray) {
  return "ray from (" + std::to_string(ray.origin.x()) + ", " + std::to_string(ray.origin.y()) + ", " +
         std::to_string(ray.origin.z()) + ") along (" + std::to_string(ray.direction.x()) + ", " +
         std::to_string(ray.direction.y()) + ", " + std::to_string(ray.direction.z()) + ") for " +
         std::to_string(ray.reach);
}

bool SameVector(const btVector3& a, const btVector3& b) {
  return SameBits(a.x(), b.x()) && SameBits(a.y(), b.y()) && SameBits(a.z(), b.z());
}

bool SameHit(const SceneHit& a, const SceneHit& b) {
  return a.collider == b.collider && SameBits(a.distance, b.distance) && SameVector(a.point, b.point) &&
         SameVector(a.normal, b.normal) && a.triangleIndex == b.triangleIndex;
}

/// A few metres of course: a floor of boxes that share their faces, ramps, walls, round shapes, a mesh, coins (static
/// triggers), a box on the ignored layer, and bodies moving over it.
class StaticColliderTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.SetGravity({0, 0, 0});
    for (int x = 0; x < 6; ++x) {
      for (int z = 0; z < 10; ++z) floor.push_back(Box({x * 2.0f, -0.5f, z * 2.0f}, {1, 0.5f, 1}));
    }
    ColliderSettings ramp;
    ramp.shape = ShapeDesc::Box({1, 0.1f, 2});
    ramp.pose = btTransform(btQuaternion(btVector3(1, 0, 0), 0.3f), btVector3(8, 0.5f, 7));
    scene.AddCollider(ramp);
    ramp.pose = btTransform(btQuaternion(btVector3(0, 1, 1).normalized(), 0.7f), btVector3(8, 1, 12));
    scene.AddCollider(ramp);
    Box({-1.25f, 1.5f, 9}, {0.25f, 1.5f, 10});  // walls along both sides
    Box({11.25f, 1.5f, 9}, {0.25f, 1.5f, 10});
    ColliderSettings round;
    round.shape = ShapeDesc::Sphere(0.75f);
    round.pose = At(2, 1, 14);
    scene.AddCollider(round);
    for (int axis = 0; axis < 4; ++axis) {
      // Axis 3 is outside the range the capsule collider allows; the scene still takes it.
      round.shape = ShapeDesc::Capsule(0.3f, 1.6f, axis);
      round.pose = btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f * axis), btVector3(1.0f + axis * 2.5f, 1, 17));
      scene.AddCollider(round);
    }
    auto quad = std::make_shared<PhysicsMeshData>();
    quad->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    quad->indices = {0, 2, 1, 0, 3, 2};
    ColliderSettings mesh;
    mesh.shape = ShapeDesc::Mesh(quad, {1.5f, 1, 1.5f}, false);
    mesh.pose = At(7, 0.3f, 3);
    scene.AddCollider(mesh);
    for (int i = 0; i < 8; ++i) Box({1.0f + i * 1.25f, 0.75f, 1.0f + i * 2.0f}, {0.25f, 0.25f, 0.05f}, 0, true);
    Box({5, 0.5f, 15}, {0.5f, 0.5f, 0.5f}, 2);

    BodySettings moving;
    moving.pose = At(3, 1, 3);
    runner = scene.AddBody(moving);
    ColliderSettings runnerBox;
    runnerBox.shape = ShapeDesc::Box({0.4f, 0.5f, 0.4f});
    runnerBox.body = runner;
    scene.AddCollider(runnerBox);
    scene.SetLinearVelocity(runner, {2, 0, 3});
    BodySettings carried;
    carried.pose = At(6, 2, 10);
    carried.kinematic = true;
    const BodyKey platform = scene.AddBody(carried);
    ColliderSettings platformBox;
    platformBox.shape = ShapeDesc::Box({1, 0.2f, 1});
    platformBox.body = platform;
    scene.AddCollider(platformBox);
    // Enough bodies that the broadphase's dynamic tree is walked node by node, not scanned.
    for (int i = 0; i < 10; ++i) {
      BodySettings post;
      post.pose = At(0.5f + i * 1.1f, 0.6f + (i % 3) * 0.4f, 0.5f + i * 1.9f);
      post.kinematic = true;
      post.layer = i % 4;
      ColliderSettings ball;
      ball.shape = ShapeDesc::Sphere(0.3f);
      ball.body = scene.AddBody(post);
      ball.layer = i % 4;
      scene.AddCollider(ball);
    }
    ColliderSettings zone;
    zone.shape = ShapeDesc::Sphere(0.5f);
    zone.isTrigger = true;
    zone.body = platform;
    zone.pose = At(0, 1, 0);
    scene.AddCollider(zone);
  }

  ColliderKey Box(const btVector3& centre, const btVector3& half, int layer = 0, bool trigger = false) {
    return AddStaticBox(scene, centre, half, layer, trigger);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene.Step(1.0f / 60.0f);
  }

  /// Both queries of `ray`, asked of the tree and of the broadphase walk, agree in every field.
  void ExpectSameAnswers(const Ray& ray) {
    SceneHit fromTree, fromWalk;
    const bool treeHit = tree.Raycast(ray.origin, ray.direction, ray.reach, ray.filter, &fromTree);
    const bool walkHit = walk.Raycast(ray.origin, ray.direction, ray.reach, ray.filter, &fromWalk);
    ASSERT_EQ(treeHit, walkHit) << Describe(ray);
    if (treeHit) {
      EXPECT_TRUE(SameHit(fromTree, fromWalk))
          << Describe(ray) << ": collider " << fromTree.collider << " against " << fromWalk.collider;
    }
    const auto allFromTree = tree.RaycastAll(ray.origin, ray.direction, ray.reach, ray.filter);
    const auto allFromWalk = walk.RaycastAll(ray.origin, ray.direction, ray.reach, ray.filter);
    ASSERT_EQ(allFromTree.size(), allFromWalk.size()) << Describe(ray);
    for (std::size_t i = 0; i < allFromTree.size(); ++i) {
      EXPECT_TRUE(SameHit(allFromTree[i], allFromWalk[i])) << Describe(ray) << ", hit " << i;
    }
  }

  /// A cast of `shape` from `start` and an overlap there, asked of both, agree in every field.
  void ExpectSameCasts(const ShapeDesc& shape, const btTransform& start, const Ray& ray) {
    SceneHit fromTree, fromWalk;
    const bool treeHit = tree.Cast(shape, start, ray.direction, ray.reach, ray.filter, &fromTree);
    const bool walkHit = walk.Cast(shape, start, ray.direction, ray.reach, ray.filter, &fromWalk);
    ASSERT_EQ(treeHit, walkHit) << "cast, " << Describe(ray);
    if (treeHit) {
      EXPECT_TRUE(SameHit(fromTree, fromWalk)) << "cast, " << Describe(ray);
    }
    const auto allFromTree = tree.CastAll(shape, start, ray.direction, ray.reach, ray.filter);
    const auto allFromWalk = walk.CastAll(shape, start, ray.direction, ray.reach, ray.filter);
    ASSERT_EQ(allFromTree.size(), allFromWalk.size()) << "cast, " << Describe(ray);
    for (std::size_t i = 0; i < allFromTree.size(); ++i) {
      EXPECT_TRUE(SameHit(allFromTree[i], allFromWalk[i])) << "cast, " << Describe(ray) << ", hit " << i;
    }
    EXPECT_EQ(tree.Overlap(shape, start, ray.filter), walk.Overlap(shape, start, ray.filter)) << Describe(ray);
  }

  PhysicsScene scene;
  SceneQueries tree{scene};
  SceneQueries walk{scene, SceneQueries::StaticSearch::BroadphaseTrees};
  std::vector<ColliderKey> floor;
  BodyKey runner = 0;
};

TEST_F(StaticColliderTreeTest, RaysGetTheBroadphaseWalksAnswersBitForBit) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> across(-3.0f, 13.0f);
  std::uniform_real_distribution<float> along(-3.0f, 22.0f);
  std::uniform_real_distribution<float> height(-1.5f, 4.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> length(0.0f, 30.0f);
  const float infinity = std::numeric_limits<float>::infinity();

  std::vector<Ray> rays;
  for (int i = 0; i < 2000; ++i) {
    Ray ray{{across(random), height(random), along(random)},
            {unit(random), unit(random), unit(random)},
            length(random),
            {}};
    if (i % 4 == 0) ray.direction = {0, -1, 0};  // the racers' ground probes
    if (i % 4 == 1) ray.direction.setY(0.0f);    // along the course
    if (i % 10 == 0) ray.reach = infinity;
    if (i % 7 == 0) ray.filter.hitTriggers = false;
    if (i % 11 == 0) ray.filter.layerMask = ~0u;
    rays.push_back(ray);
  }
  // Down the seams and through the corners of the floor, where boxes tie on distance.
  for (float x = 1.0f; x < 11.0f; x += 2.0f) {
    for (float z = 0.0f; z < 20.0f; z += 0.5f) rays.push_back({{x, 3, z}, {0, -1, 0}, 10, {}});
  }
  for (float x = 1.0f; x < 11.0f; x += 2.0f) {
    for (float z = 1.0f; z < 19.0f; z += 2.0f) rays.push_back({{x, 3, z}, {0, -1, 0}, 10, {}});
  }
  // Along the floor's top face and along a seam's plane: grazing rays.
  for (float z = 0.25f; z < 20.0f; z += 1.5f) {
    rays.push_back({{-0.9f, 0.0f, z}, {1, 0, 0}, 12, {}});
    rays.push_back({{1.0f, 0.0f, z}, {0, 0, 1}, 12, {}});
    rays.push_back({{-0.9f, 0.0f, z}, {1, -1e-6f, 0}, 12, {}});
  }
  rays.push_back({{1, -0.5f, -2}, {0, 0, 1}, 30, {}});
  // Starting inside a floor box, on its face, and at the far end of the reach.
  rays.push_back({{0.5f, -0.25f, 0.5f}, {0, -1, 0}, 5, {}});
  rays.push_back({{0.5f, -0.25f, 0.5f}, {1, 0.2f, 0}, 20, {}});
  rays.push_back({{0.5f, 0.0f, 0.5f}, {0, -1, 0}, 5, {}});
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, -1, 0}, 1.0f, {}});
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, -1, 0}, 0.999f, {}});
  // No length, no direction, a negative or a huge reach.
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, -1, 0}, 0.0f, {}});
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, 0, 0}, 10.0f, {}});
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, -1, 0}, -1.0f, {}});
  rays.push_back({{0.5f, 1.0f, 0.5f}, {0, -1, 0}, std::numeric_limits<float>::max(), {}});
  rays.push_back({{-500, 200, 300}, {1, -0.4f, -0.6f}, infinity, {}});

  // Static colliders sit in the broadphase's dynamic tree until they have rested two steps, then in its fixed tree.
  for (int steps : {0, 3, 30}) {
    SCOPED_TRACE("after " + std::to_string(steps) + " more steps");
    Steps(steps);
    for (const Ray& ray : rays) ASSERT_NO_FATAL_FAILURE(ExpectSameAnswers(ray));
  }
}

TEST_F(StaticColliderTreeTest, CastsAndOverlapsGetTheBroadphaseWalksAnswers) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> across(-2.0f, 12.0f);
  std::uniform_real_distribution<float> along(-2.0f, 21.0f);
  std::uniform_real_distribution<float> height(-0.5f, 3.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> length(0.0f, 8.0f);
  const ShapeDesc shapes[] = {ShapeDesc::Box({0.3f, 0.5f, 0.05f}), ShapeDesc::Sphere(0.4f),
                              SceneQueries::CapsuleBetween({0, -0.4f, 0}, {0, 0.4f, 0}, 0.25f)};
  for (int steps : {0, 3}) {
    SCOPED_TRACE("after " + std::to_string(steps) + " more steps");
    Steps(steps);
    for (int i = 0; i < 300; ++i) {
      // The same shape a few times in a row, as a racer's wall probe is, then another.
      const ShapeDesc& shape = shapes[(i / 4) % 3];
      const btTransform start(btQuaternion(btVector3(0, 1, 0), unit(random)),
                              btVector3(across(random), height(random), along(random)));
      Ray ray{start.getOrigin(), {unit(random), unit(random) * 0.3f, unit(random)}, length(random), {}};
      if (i % 5 == 0) ray.direction = {1, 0, 0};
      if (i % 7 == 0) ray.filter.hitTriggers = false;
      if (i % 11 == 0) ray.filter.layerMask = 1u << 2;
      ASSERT_NO_FATAL_FAILURE(ExpectSameCasts(shape, start, ray));
    }
  }
}

TEST_F(StaticColliderTreeTest, TiesOnDistanceGoToTheLowestKey) {
  Steps(3);
  // Pieces laid over each other with their tops level, the larger one added last, and boxes in one place.
  const ColliderKey slab = Box({4, 0.1f, 4}, {0.5f, 0.1f, 0.5f});
  const ColliderKey wide = Box({4, 0.1f, 4.5f}, {0.75f, 0.1f, 1.0f});
  const ColliderKey first = Box({6, 3, 4}, {0.5f, 0.5f, 0.5f});
  const ColliderKey second = Box({6, 3, 4}, {0.5f, 0.5f, 0.5f});
  struct Case {
    const char* name;
    Ray ray;
    ColliderKey winner;
    std::size_t tied;
  };
  const Case cases[] = {
      {"level tops", {{4.2f, 2, 4.1f}, {0, -1, 0}, 10, {}}, slab, 2},
      {"level tops, slanting", {{3.6f, 2, 3.5f}, {0.2f, -1, 0.25f}, 10, {}}, slab, 2},
      {"only the wide one", {{4.2f, 2, 5.2f}, {0, -1, 0}, 10, {}}, wide, 1},
      {"one place", {{6.1f, 6, 4.2f}, {0, -1, 0}, 10, {}}, first, 2},
      {"one place, from the side", {{3, 3.2f, 4.1f}, {1, 0, 0}, 10, {}}, first, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHit hit;
    ASSERT_TRUE(tree.Raycast(c.ray.origin, c.ray.direction, c.ray.reach, c.ray.filter, &hit));
    EXPECT_EQ(hit.collider, c.winner);
    const auto all = tree.RaycastAll(c.ray.origin, c.ray.direction, c.ray.reach, c.ray.filter);
    ASSERT_GE(all.size(), c.tied);
    for (std::size_t i = 1; i < c.tied; ++i) {
      EXPECT_EQ(all[i].distance, all[0].distance);
      EXPECT_LT(all[i - 1].collider, all[i].collider);
    }
    ExpectSameAnswers(c.ray);
  }
  EXPECT_LT(first, second);
}

TEST_F(StaticColliderTreeTest, ChangesToStaticCollidersShowInTheNextQuery) {
  const Ray probe{{2.5f, 3, 2.5f}, {0, -1, 0}, 10, {}};
  const Ray across{{-0.9f, 0.25f, 8.5f}, {1, 0, 0}, 20, {}};
  auto nearest = [&](const Ray& ray) {
    SceneHit hit;
    return tree.Raycast(ray.origin, ray.direction, ray.reach, ray.filter, &hit) ? hit.collider : ColliderKey{0};
  };
  auto check = [&](const char* after) {
    SCOPED_TRACE(after);
    ExpectSameAnswers(probe);
    ExpectSameAnswers(across);
    ExpectSameCasts(ShapeDesc::Sphere(0.2f), At(-0.9f, 0.3f, 8.5f), across);
  };
  for (int steps : {0, 3}) {
    SCOPED_TRACE(steps == 0 ? "changed at once" : "changed after resting");
    Steps(steps);
    const ColliderKey tile = floor[1 * 10 + 1];
    ASSERT_EQ(nearest(probe), tile);
    check("before");

    const ColliderKey block = Box({2.5f, 1, 2.5f}, {0.3f, 0.3f, 0.3f});
    EXPECT_EQ(nearest(probe), block);
    check("added");
    scene.SetColliderPose(block, At(4.5f, 0.25f, 8.5f));
    EXPECT_EQ(nearest(probe), tile);
    EXPECT_EQ(nearest(across), block);
    check("moved");
    for (int i = 0; i < 12; ++i) {
      // Slid along the course a little at a time, as a moving static piece is, resting now and then.
      scene.SetColliderPose(block, At(4.5f, 0.25f, 8.5f + 0.4f * static_cast<float>(i % 6)));
      Steps(i % 3);
      ExpectSameAnswers({{4.5f, 3, 8.5f + 0.2f * static_cast<float>(i)}, {0, -1, 0}, 10, {}});
      check("slid");
    }
    scene.SetColliderShape(block, ShapeDesc::Box({0.3f, 0.3f, 3}));
    SceneHit hit;
    ASSERT_TRUE(tree.Raycast({4.5f, 3, 11}, {0, -1, 0}, 10, {}, &hit));
    EXPECT_EQ(hit.collider, block) << "grown to reach z = 11.5";
    check("reshaped");
    scene.SetColliderTrigger(block, true);
    EXPECT_EQ(nearest(across), block);
    Ray solidOnly = across;
    solidOnly.filter.hitTriggers = false;
    EXPECT_NE(nearest(solidOnly), block);
    check("made a trigger");
    scene.SetColliderLayer(block, 2);
    EXPECT_NE(nearest(across), block);
    check("moved to the ignored layer");
    scene.SetColliderPose(block, At(2.5f, 1, 2.5f));
    scene.RemoveCollider(block);  // what disabling a collider does; moved first, both before the next query
    check("moved and removed");
    EXPECT_EQ(nearest(probe), tile);

    scene.RemoveCollider(tile);
    EXPECT_NE(nearest(probe), tile);
    check("tile removed");
    floor[1 * 10 + 1] = Box({2, -0.5f, 2}, {1, 0.5f, 1});
    EXPECT_EQ(nearest(probe), floor[1 * 10 + 1]);
    check("tile put back");

    // Many added one by one, then taken away: enough for the tree to be built anew on the way.
    std::vector<ColliderKey> row;
    for (int i = 0; i < 20; ++i) {
      row.push_back(Box({-0.5f + 0.6f * static_cast<float>(i), 0.2f, 8.5f}, {0.2f, 0.2f, 0.2f}));
      check("one more in the row");
    }
    EXPECT_EQ(nearest(across), row.front());
    for (ColliderKey key : row) {
      scene.RemoveCollider(key);
      check("one fewer in the row");
    }
  }
}

// A body whose bounds Bullet stops updating comes to rest in the broadphase's fixed tree, among the static
// colliders; rays must still find it there.
TEST_F(StaticColliderTreeTest, BodyWhoseBoundsRestAmongTheStaticCollidersIsFound) {
  BodySettings settings;
  settings.pose = At(5, -60, 10);
  settings.kinematic = true;
  const BodyKey body = scene.AddBody(settings);
  ColliderSettings huge;
  huge.shape = ShapeDesc::Box({2e6f, 1, 2e6f});  // bounds too large for Bullet to keep updating
  huge.body = body;
  const ColliderKey below = scene.AddCollider(huge);
  Steps(5);
  SceneHit hit;
  ASSERT_TRUE(tree.Raycast({-2, 3, -2}, {0, -1, 0}, 100, {}, &hit));
  EXPECT_EQ(hit.collider, below);
  ExpectSameAnswers({{-2, 3, -2}, {0, -1, 0}, 100, {}});
  ExpectSameAnswers({{3, 3, 3}, {0.1f, -1, 0.2f}, 100, {}});
}

}  // namespace
}  // namespace engine
