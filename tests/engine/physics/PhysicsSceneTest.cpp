/*
 * Drives the physics scene directly, without game objects, and checks its contact events, its
 * refresh of resting colliders and its inertia after a reshape. Each test or case makes its own
 * scene, adds colliders and bodies through settings structs, and keeps the returned keys to change
 * or query them later. Results come back as the events of a Step or as poses, velocities and
 * contacts read afterwards.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

btTransform At(float x, float y, float z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); }

TEST(PhysicsSceneTest, FallingBoxComesToRestOnTheGroundWithOneEnter) {
  PhysicsScene scene;
  ColliderSettings ground;
  // The box takes half extents, so this ground is 1 high and its top lies at y = 0.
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
  // 150 steps of 0.02 s are 3 simulated seconds, enough to fall, land and rest for more than 100
  // steps.
  for (int i = 0; i < 150; ++i) {
    for (const auto& e : scene.Step(0.02f)) {
      EXPECT_FALSE(e.trigger);
      // A pair is reported with the lower key first, and the ground was added before the box.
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
  // Asked for in the opposite order on purpose: the lookup must still find the pair, stored with
  // the ground as a.
  const SceneContact* contact = scene.Contact(boxKey, groundKey);
  ASSERT_NE(contact, nullptr);
  ASSERT_FALSE(contact->points.empty());
  EXPECT_EQ(contact->a, groundKey);
  EXPECT_NEAR(contact->points[0].normal.y(), -1.0f, 1e-3f) << "points from b (the box) toward a (the ground)";
}

// A body that has come to rest keeps its colliders' poses from step to step; each change below must still reach the
// broadphase while the body itself stays where it is.
TEST(PhysicsSceneTest, TriggerOnABodyAtRestFollowsEveryChangeMadeToIt) {
  struct Case {
    const char* name;
    std::function<void(PhysicsScene&, BodyKey, ColliderKey)> change;
  };
  // The box spans z = 4 to 6 and the trigger starts at the origin with half extent 0.5. Each
  // change brings them together, either by moving the trigger to z = 5 or by stretching it to z =
  // 6.
  const Case cases[] = {
      {"its pose on the body is set",
       [](PhysicsScene& scene, BodyKey, ColliderKey trigger) { scene.SetColliderPose(trigger, At(0, 0, 5)); }},
      {"its shape grows onto the box",
       [](PhysicsScene& scene, BodyKey, ColliderKey trigger) {
         scene.SetColliderShape(trigger, ShapeDesc::Box({1, 1, 6}));
       }},
      {"it is attached again at another pose",
       [](PhysicsScene& scene, BodyKey body, ColliderKey trigger) {
         scene.AttachCollider(trigger, body, At(0, 0, 5));
       }},
      {"the body is teleported",
       [](PhysicsScene& scene, BodyKey body, ColliderKey) { scene.TeleportBody(body, At(0, 0, 5)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene scene;
    ColliderSettings box;
    box.shape = ShapeDesc::Box({1, 1, 1});
    box.pose = At(0, 0, 5);
    ColliderKey boxKey = scene.AddCollider(box);
    BodySettings bodySettings;
    // A kinematic body does not fall, so only the change under test can bring the two together.
    bodySettings.kinematic = true;
    BodyKey body = scene.AddBody(bodySettings);
    ColliderSettings trigger;
    trigger.shape = ShapeDesc::Box({0.5f, 0.5f, 0.5f});
    trigger.body = body;
    trigger.isTrigger = true;
    ColliderKey triggerKey = scene.AddCollider(trigger);
    // Lets the body come to rest and shows that the pair does not touch beforehand, so the later
    // Enter must come from the change.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(scene.Step(0.02f).empty());

    c.change(scene, body, triggerKey);
    const std::vector<ContactEvent> events = scene.Step(0.02f);
    ASSERT_FALSE(events.empty());
    // Enter comes before the Stay of the same step, so it is the front event.
    EXPECT_EQ(events.front(), (ContactEvent{boxKey, triggerKey, true, ContactPhase::Enter}));
  }
}

// A body turns by its inertia, which comes from its collider's shape: after a reshape, the shape now in use.
TEST(PhysicsSceneTest, ABodyReshapedTurnsAsOneMadeWithThatShape) {
  struct Case {
    const char* name;
    bool trigger;
    ShapeDesc first;
    ShapeDesc then;
  };
  const Case cases[] = {
      {"a solid box", false, ShapeDesc::Box({0.5f, 0.5f, 0.5f}), ShapeDesc::Box({2.0f, 0.25f, 0.75f})},
      {"a trigger box, the body's only collider", true, ShapeDesc::Box({0.5f, 0.5f, 0.5f}),
       ShapeDesc::Box({0.3f, 1.5f, 0.2f})},
      {"a solid capsule", false, ShapeDesc::Capsule(0.5f, 2.0f, 1), ShapeDesc::Capsule(0.25f, 3.0f, 0)},
  };
  // Returns the angular velocity after one step from a single torque impulse. Without gravity or
  // other bodies, the shape's inertia is what sets the result apart. A null reshape keeps the
  // first shape.
  auto spin = [](const ShapeDesc& shape, bool trigger, const ShapeDesc* reshape) {
    PhysicsScene scene;
    scene.SetGravity(btVector3(0, 0, 0));
    BodySettings body;
    body.mass = 3.0f;
    BodyKey key = scene.AddBody(body);
    ColliderSettings collider;
    collider.shape = shape;
    collider.body = key;
    collider.isTrigger = trigger;
    ColliderKey colliderKey = scene.AddCollider(collider);
    if (reshape) scene.SetColliderShape(colliderKey, *reshape);
    // The impulse differs on each axis, so a wrong inertia about any of them shows in the result.
    scene.AddTorque(key, btVector3(0.3f, 1.1f, -0.7f), ForceMode::Impulse);
    scene.Step(0.02f);
    return scene.AngularVelocity(key);
  };
  for (const Case& c : cases) {
    btVector3 reshaped = spin(c.first, c.trigger, &c.then);
    btVector3 made = spin(c.then, c.trigger, nullptr);
    // Compared exactly, since both scenes should reach the same inertia and then take the same
    // step.
    EXPECT_EQ(reshaped, made) << c.name;
    // Guards the check above: if both shapes turned alike, a reshape that left the old inertia in
    // place would go unnoticed.
    EXPECT_FALSE(reshaped == spin(c.first, c.trigger, nullptr)) << c.name << ": the shapes differ in inertia";
  }
}

}  // namespace
}  // namespace engine
