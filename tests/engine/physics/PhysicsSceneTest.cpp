#include "engine/physics/bullet/PhysicsScene.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

TEST(PhysicsSceneTest, FallingBoxComesToRestOnTheGroundWithOneEnter) {
  PhysicsScene scene;
  ColliderSettings ground;
  ground.shape = ShapeDesc::Box({10, 0.5f, 10});
  ground.pose = At(0, -0.5f, 0);
  ColliderKey groundKey = scene.AddCollider(ground);
  BodySettings bodySettings;
  bodySettings.pose = At(0, 2, 0);
  BodyKey body = scene.AddBody(bodySettings);
  ColliderSettings box;
  box.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
  box.body = body;
  ColliderKey boxKey = scene.AddCollider(box);

  int enters = 0, stays = 0, exits = 0;
  for (int i = 0; i < 150; ++i) {
    for (const auto& e : scene.Step(0.02f)) {
      EXPECT_FALSE(e.trigger);
      EXPECT_EQ(e.a, groundKey);
      EXPECT_EQ(e.b, boxKey);
      enters += e.phase == ContactPhase::Enter;
      stays += e.phase == ContactPhase::Stay;
      exits += e.phase == ContactPhase::Exit;
    }
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(exits, 0);
  EXPECT_GT(stays, 100);
  EXPECT_NEAR(scene.BodyPose(body).getOrigin().y(), 0.5f, 0.02f);
  const SceneContact* contact = scene.Contact(boxKey, groundKey);
  ASSERT_NE(contact, nullptr);
  ASSERT_FALSE(contact->points.empty());
  EXPECT_EQ(contact->a, groundKey);
  EXPECT_NEAR(contact->points[0].normal.y(), -1.0f, 1e-3f) << "points from b (the box) toward a (the ground)";
}

}  // namespace
}  // namespace engine
