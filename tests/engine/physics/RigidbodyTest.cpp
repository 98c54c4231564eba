/*
 * Checks how a Rigidbody, its Transform and its colliders stay in step with the physics world as
 * forces, direct writes, mode switches and hierarchy changes are applied. Automatic simulation is
 * switched off, so time advances by explicit steps of 0.02 s and the expected numbers can be
 * worked out by hand. Tests typically change something, look at what is visible at once, step, and
 * look again. Rays cast into the world show where the colliders really are, independently of what
 * the transforms report.
 */
#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace physics_tests {
namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  // With automatic simulation on, steps outside a test's control could add to the hand-computed
  // velocities and positions.
  void SetUp() override { Physics::SetAutoSimulation(false); }
  void StepOnce() { Physics::Simulate(step); }
  const float step = 0.02f;
};

TEST_F(RigidbodyTest, EachForceModeChangesVelocityAtTheNextStepByItsRule) {
  struct Case {
    ForceMode mode;
    float mass;
    float expectedDeltaV;  // for an input of 10 along x
  };
  // An input of 10 over 0.02 s gives 10 * 0.02 = 0.2 as an acceleration, whatever the mass, and
  // 0.2 / 4 = 0.05 as a force on mass 4. An impulse skips the time factor, 10 / 4 = 2.5, and a
  // velocity change skips both, 10.
  const Case cases[] = {
      {ForceMode::Force, 1.0f, 10.0f * 0.02f / 1.0f}, {ForceMode::Force, 4.0f, 10.0f * 0.02f / 4.0f},
      {ForceMode::Acceleration, 1.0f, 10.0f * 0.02f}, {ForceMode::Acceleration, 4.0f, 10.0f * 0.02f},
      {ForceMode::Impulse, 1.0f, 10.0f / 1.0f},       {ForceMode::Impulse, 4.0f, 10.0f / 4.0f},
      {ForceMode::VelocityChange, 1.0f, 10.0f},       {ForceMode::VelocityChange, 4.0f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", mass " << c.mass);
    Rigidbody* body = CapsuleBody("Body", {0, 0, 0});
    body->SetMass(c.mass);
    body->SetVelocity({1, 0, 0});
    body->AddForce({10, 0, 0}, c.mode);
    body->AddForce({10, 0, 0}, c.mode);  // accumulated: twice the change
    EXPECT_EQ(body->Velocity().x, 1.0f) << "unchanged until the step";
    StepOnce();
    // For Force on mass 4 this expects 1 + 2 * 0.05 = 1.1. The second step must leave it there,
    // which shows that the accumulated input is cleared once used.
    EXPECT_NEAR(body->Velocity().x, 1.0f + 2.0f * c.expectedDeltaV, 1e-4f);
    StepOnce();
    EXPECT_NEAR(body->Velocity().x, 1.0f + 2.0f * c.expectedDeltaV, 1e-4f) << "applied once";
    // The next case puts its body at the same spot, so this one has to be gone at once rather than
    // at some later point, or the two would overlap.
    Object::DestroyImmediate(body->GetGameObject());
  }
}

TEST_F(RigidbodyTest, GravityDragAndDirectVelocityWrites) {
  Rigidbody* body = CapsuleBody("Body", {0, 10, 0}, true);
  body->SetDrag(5.0f);
  body->SetVelocity({2, 0, 0});
  EXPECT_EQ(body->Velocity(), Vector3(2, 0, 0)) << "a write takes effect at once";
  StepOnce();
  // v = (v0 + g·dt) · (1 − drag·dt)
  EXPECT_NEAR(body->Velocity().x, 2.0f * 0.9f, 1e-5f);
  // Gravity is added before drag scales the result: -9.81 * 0.02 = -0.1962, times 0.9 gives
  // -0.17658. The position then moves by the new velocity, 1.8 * 0.02 = 0.036 along x, not by the
  // old one.
  EXPECT_NEAR(body->Velocity().y, -9.81f * 0.02f * 0.9f, 1e-5f);
  EXPECT_NEAR(body->GetTransform()->Position().x, 2.0f * 0.9f * 0.02f, 1e-5f) << "transform follows the body";

  body->SetDrag(-3.0f);
  EXPECT_EQ(body->Drag(), 0.0f) << "negative drag would add speed every step";
  float before = body->Velocity().x;
  StepOnce();
  EXPECT_EQ(body->Velocity().x, before);

  // Gravity is ruled out in two separate ways: first the world has none while the body still
  // accepts it, then the world has it again and the body's own flag is off. The velocity must stay
  // exactly zero both times.
  Physics::SetGravity({0, 0, 0});
  body->SetVelocity({0, 0, 0});
  StepOnce();
  EXPECT_EQ(body->Velocity(), Vector3::zero);
  body->SetUseGravity(false);
  Physics::SetGravity({0, -9.81f, 0});
  StepOnce();
  EXPECT_EQ(body->Velocity(), Vector3::zero) << "this body has gravity switched off";
}

TEST_F(RigidbodyTest, KinematicSwitchHoldsTheBodyIgnoresForcesAndReleasesIt) {
  Rigidbody* body = CapsuleBody("Body", {0, 5, 0}, true);
  for (int i = 0; i < 10; ++i) StepOnce();
  // Ten steps of free fall give about -1.96, so there is real speed for the switch to kinematic to
  // wipe out.
  ASSERT_LT(body->Velocity().y, -1.0f);

  body->SetIsKinematic(true);
  EXPECT_EQ(body->Velocity(), Vector3::zero);
  Vector3 held = body->GetTransform()->Position();
  // This push must be dropped, not stored: after the release below, the vertical velocity is a
  // single step of gravity, -0.1962, with no trace of the 100.
  body->AddForce({0, 100, 0}, ForceMode::VelocityChange);
  for (int i = 0; i < 10; ++i) StepOnce();
  EXPECT_EQ(body->GetTransform()->Position(), held);

  // Moving a kinematic body by its transform teleports it; MovePosition gets there within the step.
  body->GetTransform()->SetPosition({3, 5, 0});
  StepOnce();
  EXPECT_EQ(body->Position(), Vector3(3, 5, 0));
  body->MovePosition({4, 5, 0});
  // MovePosition merely records a target; the body stays at 3 until the next step carries it to 4.
  EXPECT_EQ(body->Position(), Vector3(3, 5, 0));
  StepOnce();
  EXPECT_NEAR(body->GetTransform()->Position().x, 4.0f, 1e-5f);

  body->SetIsKinematic(false);
  StepOnce();
  EXPECT_NEAR(body->Velocity().y, -9.81f * 0.02f, 1e-4f) << "falls again from rest";
  EXPECT_LT(body->GetTransform()->Position().y, 5.0f);
}

TEST_F(RigidbodyTest, KinematicSwitchKeepsTheBodysTriggerPairs) {
  GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* log = zone->AddComponent<ContactLog>();
  Rigidbody* body = CapsuleBody("Body", {0, 0, 0});
  StepOnce();
  body->SetIsKinematic(true);
  StepOnce();
  body->SetIsKinematic(false);
  StepOnce();
  // Three steps yield one enter and three stays, so the step that reports the enter reports a stay
  // too. If a switch took the body out of the world and put it back, an exit or a second enter
  // would appear here and break the exact match.
  EXPECT_THAT(log->Folded(), testing::ElementsAre("TriggerEnter Body", "TriggerStay Body x3"));
}

TEST_F(RigidbodyTest, ConstraintsFreezeWorldAxes) {
  StaticBox("Ramp", {0, -1, 0}, {10, 1, 10});
  GameObject* ramp = GameObject::Find("Ramp");
  // Turning the ramp by +40 degrees about z raises its +x side, so downhill is towards -x, the
  // direction tested at the end.
  ramp->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 40));  // steeper than the default friction holds
  Rigidbody* body = CapsuleBody("Body", {0, 1, 0}, true);
  body->SetConstraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionZ);
  // Unfrozen, this speed would carry the body up to 3 * 1.2 = 3.6 units along z in the 60 steps.
  // Position and rotation are compared exactly, because a frozen axis may not drift even slightly.
  body->SetVelocity({0, 0, 3});
  for (int i = 0; i < 60; ++i) StepOnce();
  EXPECT_EQ(body->GetTransform()->Position().z, 0.0f);
  EXPECT_EQ(body->GetTransform()->Rotation(), Quaternion::identity);
  EXPECT_LT(body->GetTransform()->Position().x, -0.2f) << "slid down the slope";
}

TEST_F(RigidbodyTest, TeleportsMoveBodyAndTransformTogether) {
  Rigidbody* body = CapsuleBody("Body", {0, 0, 0});
  body->SetVelocity({1, 0, 0});
  body->SetPosition({10, 0, 0});
  // A position set through the body reaches the transform without a step. The other way round,
  // below, a position set through the transform reaches the physics world at the next step.
  EXPECT_EQ(body->GetTransform()->Position(), Vector3(10, 0, 0));
  EXPECT_EQ(body->Position(), Vector3(10, 0, 0));
  StepOnce();
  EXPECT_NEAR(body->Position().x, 10.02f, 1e-5f) << "velocity kept";

  body->GetTransform()->SetPosition({-5, 2, 0});
  EXPECT_TRUE(Physics::Raycast({-5, 10, 0}, Vector3::down) == false) << "the world follows at the next step";
  StepOnce();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 10, 0}, Vector3::down, hit));
  EXPECT_EQ(hit.rigidbody, body);
  // The step first takes over the new place and then applies the kept velocity: -5 + 1 * 0.02 =
  // -4.98.
  EXPECT_NEAR(body->Position().x, -4.98f, 1e-5f);

  // A dynamic MovePosition is a teleport at the next step.
  body->SetVelocity(Vector3::zero);
  body->MovePosition({0, 7, 0});
  StepOnce();
  EXPECT_EQ(body->GetTransform()->Position(), Vector3(0, 7, 0));
}

TEST_F(RigidbodyTest, SettingsMadeBeforeEnteringTheWorldAreKept) {
  GameObject* object = GameObject::Create("Late");
  // The object is inactive before the components are added, so the body takes its settings while
  // outside the world. Velocity is remembered for later, whereas a force has no step to act in and
  // is lost.
  object->SetActive(false);
  auto* body = object->AddComponent<Rigidbody>();
  object->AddComponent<SphereCollider>();
  body->SetUseGravity(false);
  body->SetMass(3.0f);
  body->SetVelocity({0, 0, 2});
  body->AddForce({100, 0, 0}, ForceMode::VelocityChange);  // out of the world: ignored
  object->SetActive(true);
  EXPECT_EQ(body->Velocity(), Vector3(0, 0, 2));
  StepOnce();
  EXPECT_EQ(body->Velocity(), Vector3(0, 0, 2));
  object->SetActive(false);
  EXPECT_EQ(body->Velocity(), Vector3(0, 0, 2)) << "kept while out of the world";
}

TEST_F(RigidbodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
  StaticBox("Wall", {10, 0, 0}, {0.2f, 10, 10});
  Rigidbody* discrete = CapsuleBody("Discrete", {0, 0, 0});
  // Three units apart along z, the two bodies keep out of each other's way, and both still face
  // the wall, which reaches 5 units either side of z = 0.
  Rigidbody* continuous = CapsuleBody("Continuous", {0, 0, 3});
  continuous->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  // The wall fills x = 9.9 to 10.1. In steps of 3 the discrete body stands at 9 and then at 12, so
  // no step finds it touching the wall.
  for (Rigidbody* body : {discrete, continuous}) body->SetVelocity({150, 0, 0});  // 3 units per step
  for (int i = 0; i < 10; ++i) StepOnce();
  EXPECT_GT(discrete->GetTransform()->Position().x, 11.0f) << "tunnelled through";
  EXPECT_LT(continuous->GetTransform()->Position().x, 10.0f);
}

TEST_F(RigidbodyTest, CollidersFollowTheBodyThatTheyBelongTo) {
  // A collider that entered the world first is taken along by a body added later, and left behind when it goes.
  GameObject* object = GameObject::Create("Crate");
  object->GetTransform()->SetPosition({0, 5, 0});
  object->AddComponent<BoxCollider>();
  auto* body = object->AddComponent<Rigidbody>();
  EXPECT_EQ(object->GetComponent<Collider>()->AttachedRigidbody(), body);
  for (int i = 0; i < 10; ++i) StepOnce();
  float fallen = object->GetTransform()->Position().y;
  EXPECT_LT(fallen, 4.9f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down, hit));
  // The unit box reaches half a unit above its centre. Comparing the ray's hit with the transform
  // shows that the collider in the world fell with the body and not just the transform.
  EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-4f);
  EXPECT_EQ(hit.rigidbody, body);

  Object::DestroyImmediate(body);
  EXPECT_EQ(object->GetComponent<Collider>()->AttachedRigidbody(), nullptr);
  for (int i = 0; i < 10; ++i) StepOnce();
  EXPECT_EQ(object->GetTransform()->Position().y, fallen) << "static now";
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down, hit));
  EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-4f);
  // The collider outlives the body at the height it had fallen to, and a hit on it no longer names
  // a rigidbody.
  EXPECT_EQ(hit.rigidbody, nullptr);
}

/// The name of the object a ray straight down at x (z = 0) hits first, or "" for none.
std::string HitAt(float x) {
  // The ray starts at y = 20, above the objects these tests place, because a ray that starts
  // inside a collider does not report it.
  RaycastHit hit;
  return Physics::Raycast({x, 20, 0}, Vector3::down, hit) ? hit.collider->GetGameObject()->Name() : "";
}

TEST_F(RigidbodyTest, TheWorldFollowsEveryMoveMadeByCodeAndSkipsNone) {
  GameObject* frame = GameObject::Create("Frame");
  GameObject* gate = StaticBox("Gate", {0, 0, 0}, {1, 1, 1});
  gate->GetTransform()->SetParent(frame->GetTransform());
  // This step lets the world take in the gate at its first place, so the cases below test updates
  // to a known collider and not its first entry.
  StepOnce();
  struct Case {
    const char* move;
    void (*apply)(GameObject& frame, GameObject& gate);
    float hitX;
    float missX;
  };
  // The cases build on each other, so their order matters. The gate moves to x = 5, then the
  // parent's scale of 4 makes it span 3 to 7. It keeps that span when its position is rewritten
  // and when it leaves the parent, and finally stands at -3, spanning -5 to -1.
  const Case cases[] = {
      {"the parent moved",
       [](GameObject& f, GameObject&) {
         f.GetTransform()->SetPosition({5, 0, 0});
       },
       5.0f, 0.0f},
      {"the parent stretched",
       [](GameObject& f, GameObject&) {
         f.GetTransform()->SetLocalScale({4, 1, 1});
       },
       6.8f, 7.2f},
      {"set where it is",
       [](GameObject&, GameObject& g) {
         g.GetTransform()->SetPosition({5, 0, 0});
       },
       6.8f, 7.2f},
      {"moved to the root, staying put", [](GameObject&, GameObject& g) { g.GetTransform()->SetParent(nullptr); }, 6.8f,
       7.2f},
      {"moved itself",
       [](GameObject&, GameObject& g) {
         g.GetTransform()->SetLocalPosition({-3, 0, 0});
       },
       -3.0f, 5.0f},
  };
  for (const Case& c : cases) {
    c.apply(*frame, *gate);
    StepOnce();
    EXPECT_EQ(HitAt(c.hitX), "Gate") << c.move;
    EXPECT_EQ(HitAt(c.missX), "") << c.move;
  }
}

TEST_F(RigidbodyTest, ABodyMovedByThePhysicsThenStretchedByCodeTakesItsColliderAlong) {
  GameObject* object = GameObject::Create("Crate");
  object->AddComponent<BoxCollider>();
  auto* body = object->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({50, 0, 0});  // 1 unit per step
  for (int i = 0; i < 3; ++i) StepOnce();
  EXPECT_NEAR(object->GetTransform()->Position().x, 3.0f, 1e-4f);
  EXPECT_EQ(HitAt(3.0f), "Crate");
  // The unit box spans 2.5 to 3.5 here, so 4.2 is clear of it. Stretched to 3 units it spans 1.5
  // to 4.5 and the same ray hits.
  EXPECT_EQ(HitAt(4.2f), "");

  body->SetVelocity(Vector3::zero);
  object->GetTransform()->SetLocalScale({3, 1, 1});
  StepOnce();
  EXPECT_EQ(HitAt(4.2f), "Crate") << "the stretched box reaches 1.5 units either side";
  object->GetTransform()->SetPosition({-10, 0, 0});
  StepOnce();
  EXPECT_EQ(HitAt(3.0f), "");
  // Centred on -10 the box spans -11.5 to -8.5, so this hit needs both the new position and the
  // earlier stretch.
  EXPECT_EQ(HitAt(-11.2f), "Crate");
}

TEST_F(RigidbodyTest, ABodyMovedByThePhysicsTakesAStretchOfItsParentAlong) {
  GameObject* rack = GameObject::Create("Rack");
  GameObject* object = GameObject::Create("Crate");
  object->GetTransform()->SetParent(rack->GetTransform());
  object->AddComponent<BoxCollider>();
  auto* body = object->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetVelocity({50, 0, 0});  // 1 unit per step, never turning: every write back is a move only
  for (int i = 0; i < 3; ++i) StepOnce();
  // Stopped here, the crate stays where the parent's stretch puts it: local x = 3 times 3 gives 9,
  // and the box spans 7.5 to 10.5. A hit at 10.2 with a miss at 10.8 therefore pins down its width
  // as well as its place.
  body->SetVelocity(Vector3::zero);
  EXPECT_EQ(HitAt(3.0f), "Crate");
  EXPECT_EQ(HitAt(4.2f), "");

  rack->GetTransform()->SetLocalScale({3, 1, 1});  // the crate now stands at x = 9, 3 units wide
  StepOnce();
  EXPECT_EQ(HitAt(9.0f), "Crate");
  EXPECT_EQ(HitAt(10.2f), "Crate") << "the box follows its parent's stretch";
  EXPECT_EQ(HitAt(10.8f), "");
}

}  // namespace
}  // namespace physics_tests
