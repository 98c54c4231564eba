#include "engine/physics/bullet/SceneQueries.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

class SceneQueriesTest : public ::testing::Test {
 protected:
  ColliderKey StaticBox(const btVector3& centre, const btVector3& half, int layer = 0, bool trigger = false) {
    ColliderSettings settings;
    settings.shape = ShapeDesc::Box(half);
    settings.pose = At(centre.x(), centre.y(), centre.z());
    settings.layer = layer;
    settings.isTrigger = trigger;
    return scene.AddCollider(settings);
  }

  PhysicsScene scene;
  SceneQueries queries{scene};
};

TEST_F(SceneQueriesTest, RayStartingInsideAColliderSkipsItAndHitsTheNextOne) {
  ColliderKey around = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey ahead = StaticBox({5, 0, 0}, {1, 1, 1});
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, {}, &hit));
  EXPECT_EQ(hit.collider, ahead);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.x(), -1.0f, 1e-5f);
  EXPECT_NEAR(hit.point.x(), 4.0f, 1e-4f);

  // From outside, the first box is hit first; RaycastAll lists both by distance.
  auto all = queries.RaycastAll({-3, 0, 0}, {2, 0, 0}, 100.0f, {});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider, around);
  EXPECT_NEAR(all[0].distance, 2.0f, 1e-4f);
  EXPECT_EQ(all[1].collider, ahead);
  EXPECT_NEAR(all[1].distance, 7.0f, 1e-4f);
  // Too short to reach.
  EXPECT_FALSE(queries.Raycast({-3, 0, 0}, {1, 0, 0}, 1.9f, {}, nullptr));
}

TEST_F(SceneQueriesTest, RaysAgainstSpheresAndCapsulesFromOutsideAndInside) {
  ColliderSettings sphere;
  sphere.shape = ShapeDesc::Sphere(1.0f);
  sphere.pose = At(0, 5, 0);
  ColliderKey sphereKey = scene.AddCollider(sphere);
  ColliderSettings capsule;
  capsule.shape = ShapeDesc::Capsule(0.5f, 3.0f, 1);  // cap centres at y = ±1 around x = 5
  capsule.pose = At(5, 0, 0);
  ColliderKey capsuleKey = scene.AddCollider(capsule);

  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {0, 1, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, sphereKey);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  EXPECT_FALSE(queries.Raycast({0, 5.5f, 0}, {0, 1, 0}, 10.0f, {}, nullptr));

  // Side of the cylinder part, then the top cap along the axis.
  ASSERT_TRUE(queries.Raycast({0, 0.5f, 0}, {1, 0, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, capsuleKey);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  ASSERT_TRUE(queries.Raycast({5, 4, 0}, {0, -1, 0}, 10.0f, {}, &hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
  EXPECT_FALSE(queries.Raycast({5, 1.2f, 0}, {0, -1, 0}, 10.0f, {}, nullptr));
}

TEST_F(SceneQueriesTest, LayerMaskAndTriggerOptionFilterHits) {
  ColliderKey trigger = StaticBox({2, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
  ColliderKey ignored = StaticBox({4, 0, 0}, {0.5f, 0.5f, 0.5f}, 2);
  ColliderKey wall = StaticBox({6, 0, 0}, {0.5f, 0.5f, 0.5f}, 8);
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, {}, &hit));
  EXPECT_EQ(hit.collider, trigger) << "triggers are hit unless told otherwise";

  QueryFilter solidOnly;
  solidOnly.hitTriggers = false;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, solidOnly, &hit));
  EXPECT_EQ(hit.collider, wall) << "the default mask leaves out layer 2";

  QueryFilter everything;
  everything.layerMask = ~0u;
  everything.hitTriggers = false;
  ASSERT_TRUE(queries.Raycast({0, 0, 0}, {1, 0, 0}, 100.0f, everything, &hit));
  EXPECT_EQ(hit.collider, ignored);

  QueryFilter onlyLayer8;
  onlyLayer8.layerMask = 1u << 8;
  EXPECT_EQ(queries.RaycastAll({0, 0, 0}, {1, 0, 0}, 100.0f, onlyLayer8).size(), 1u);
}

TEST_F(SceneQueriesTest, MeshIsHitFromItsFrontFaceOnly) {
  auto mesh = std::make_shared<PhysicsMeshData>();
  // One quad in the plane y = 0 whose front faces up: clockwise seen from above in a left-handed frame.
  mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
  mesh->indices = {0, 2, 1, 0, 3, 2};
  ColliderSettings settings;
  settings.shape = ShapeDesc::Mesh(mesh, {2, 1, 2}, false);
  ColliderKey key = scene.AddCollider(settings);

  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({1.5f, 3, 0}, {0, -1, 0}, 10.0f, {}, &hit));
  EXPECT_FALSE(queries.Raycast({1.5f, -3, 0}, {0, 1, 0}, 10.0f, {}, nullptr)) << "back face";
  EXPECT_EQ(hit.collider, key);
  EXPECT_NEAR(hit.normal.y(), 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
  EXPECT_GE(hit.triangleIndex, 0);
  EXPECT_FALSE(queries.Raycast({2.5f, 3, 0}, {0, -1, 0}, 10.0f, {}, nullptr)) << "the scale of 2 ends the quad at 2";
}

TEST_F(SceneQueriesTest, CastIgnoresCollidersItOverlapsAtTheStart) {
  ColliderKey around = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey ahead = StaticBox({5, 0, 0}, {1, 1, 1});
  struct Case {
    const char* name;
    ShapeDesc shape;
    btTransform start;
    float expectedDistance;
  };
  const Case cases[] = {
      {"sphere", ShapeDesc::Sphere(0.5f), At(0, 0, 0), 3.5f},
      {"box", ShapeDesc::Box({0.25f, 0.25f, 0.25f}), At(0, 0, 0), 3.75f},
      {"flat box", ShapeDesc::Box({0, 0.4f, 0}), At(0, 0, 0), 4.0f},
      {"capsule", SceneQueries::CapsuleBetween({0, -0.5f, 0}, {0, 0.5f, 0}, 0.3f),
       SceneQueries::CapsulePose({0, -0.5f, 0}, {0, 0.5f, 0}), 3.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneHit hit;
    ASSERT_TRUE(queries.Cast(c.shape, c.start, {1, 0, 0}, 20.0f, {}, &hit));
    EXPECT_EQ(hit.collider, ahead);
    EXPECT_NEAR(hit.distance, c.expectedDistance, 2e-3f);
    EXPECT_NEAR(hit.normal.x(), -1.0f, 1e-3f);
    auto all = queries.CastAll(c.shape, c.start, {1, 0, 0}, 20.0f, {});
    ASSERT_EQ(all.size(), 1u);
  }
  // Started outside, the first box counts.
  SceneHit hit;
  ASSERT_TRUE(queries.Cast(ShapeDesc::Sphere(0.5f), At(-4, 0, 0), {1, 0, 0}, 20.0f, {}, &hit));
  EXPECT_EQ(hit.collider, around);
  EXPECT_NEAR(hit.distance, 2.5f, 2e-3f);
}

TEST_F(SceneQueriesTest, OverlapFindsTouchingCollidersInKeyOrder) {
  ColliderKey a = StaticBox({0, 0, 0}, {1, 1, 1});
  ColliderKey b = StaticBox({2.2f, 0, 0}, {1, 1, 1}, 0, true);
  StaticBox({10, 0, 0}, {1, 1, 1});
  ColliderKey ignored = StaticBox({1.1f, 2.0f, 0}, {0.2f, 0.2f, 0.2f}, 2);

  auto found = queries.Overlap(ShapeDesc::Sphere(0.3f), At(1.1f, 0, 0), {});
  EXPECT_EQ(found, (std::vector<ColliderKey>{a, b}));
  QueryFilter noTriggers;
  noTriggers.hitTriggers = false;
  EXPECT_EQ(queries.Overlap(ShapeDesc::Sphere(0.3f), At(1.1f, 0, 0), noTriggers), (std::vector<ColliderKey>{a}));

  ShapeDesc capsule = SceneQueries::CapsuleBetween({1.1f, 0, 0}, {1.1f, 2, 0}, 0.2f);
  btTransform pose = SceneQueries::CapsulePose({1.1f, 0, 0}, {1.1f, 2, 0});
  QueryFilter all;
  all.layerMask = ~0u;
  EXPECT_EQ(queries.Overlap(capsule, pose, all), (std::vector<ColliderKey>{a, b, ignored}));
  EXPECT_EQ(queries.Overlap(capsule, pose, {}), (std::vector<ColliderKey>{a, b}));
  EXPECT_TRUE(queries.Overlap(ShapeDesc::Sphere(0.3f), At(5, 0, 0), {}).empty());
}

TEST_F(SceneQueriesTest, MovedStaticColliderIsFoundWhereItNowIs) {
  ColliderKey box = StaticBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  scene.SetColliderPose(box, At(0, 10, 0));
  EXPECT_FALSE(queries.Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, {}, nullptr));
  SceneHit hit;
  ASSERT_TRUE(queries.Raycast({-5, 10, 0}, {1, 0, 0}, 10.0f, {}, &hit));
  EXPECT_EQ(hit.collider, box);
}

}  // namespace
}  // namespace engine
