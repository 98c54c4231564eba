/*
 * Checks the scene queries, the collider visit, manual stepping and layer names against small
 * worlds whose distances can be worked out by hand. Most tests place boxes with StaticBox and
 * query at once, since a new collider can be found without a step. A later transform change
 * reaches the queries only through a fixed step or SyncTransforms. The layer name test needs no
 * engine, so it uses no fixture and resets the shared names itself.
 */
#include "PhysicsFixture.h"

#include "engine/diagnostics/LogLevel.h"
#include "engine/physics/LayerMask.h"

#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace physics_tests {
namespace {

using ::testing::ElementsAre;

class PhysicsQueriesTest : public PhysicsFixture {};

TEST_F(PhysicsQueriesTest, ProbesFromInsideTheRacersOwnCapsuleSeeOnlyTheWorld) {
  GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 4});
  GameObject* wall = StaticBox("Wall", {1.05f, 1, 0}, {1, 4, 4});  // face at x = 0.55, just clear of the capsule
  Rigidbody* racer = CapsuleBody("Racer", {0, 1, 0});
  Vector3 p = racer->GetTransform()->Position();

  RaycastHit down;
  // The ray starts inside the racer's capsule, which must not count as a hit. The ground's top is
  // at y = 0, so from y = 1 the distance is 1, just within the 1.1 allowed.
  ASSERT_TRUE(Physics::Raycast(p, Vector3::down, down, 1.1f, Physics::AllLayers));
  EXPECT_EQ(down.collider, ground->GetComponent<Collider>());
  EXPECT_NEAR(down.distance, 1.0f, 1e-4f);
  // The ground has no body, so the hit reports the collider's own transform.
  EXPECT_EQ(down.rigidbody, nullptr);
  EXPECT_EQ(down.transform, ground->GetTransform());

  // The wall probe: a box with no width swept from the racer's centre.
  RaycastHit side;
  // The wall's face is at 1.05 - 0.5 = 0.55, inside the 0.6 sweep. The same sweep to the left
  // meets nothing, because the racer's capsule does not count there either.
  ASSERT_TRUE(Physics::BoxCast(p, {0, 0.8f, 0}, Vector3::right, side, Quaternion::identity, 0.6f, Physics::AllLayers));
  EXPECT_EQ(side.collider, wall->GetComponent<Collider>());
  EXPECT_NEAR(side.distance, 0.55f, 1e-3f);
  EXPECT_FALSE(Physics::BoxCast(p, {0, 0.8f, 0}, Vector3::left, Quaternion::identity, 0.6f, Physics::AllLayers));
  EXPECT_FALSE(Physics::SphereCast(p, 0.3f, Vector3::up, side, 5.0f)) << "only the racer's own capsule is above";

  // From outside, the racer's capsule is an ordinary target, reported with its body.
  RaycastHit atRacer;
  ASSERT_TRUE(Physics::Raycast({-5, 1, 0}, Vector3::right, atRacer));
  EXPECT_EQ(atRacer.rigidbody, racer);
  EXPECT_EQ(atRacer.transform, racer->GetTransform());
  EXPECT_NEAR(atRacer.point.x, -0.5f, 1e-4f);
}

TEST_F(PhysicsQueriesTest, TriggerOptionsAndTheIgnoreRaycastLayer) {
  GameObject* zone = StaticBox("Zone", {2, 0, 0}, {1, 1, 1}, true);
  GameObject* hidden = StaticBox("Hidden", {4, 0, 0}, {1, 1, 1}, false, 2);
  GameObject* wall = StaticBox("Wall", {6, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  // With no options given, triggers are hit, so the zone at x = 2 comes first.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit));
  EXPECT_EQ(hit.collider->GetGameObject(), zone);
  // Two filters apply here: Ignore drops the zone, and the default layers leave out layer 2 with
  // the hidden box, so the ray reaches the wall.
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->GetGameObject(), wall);

  // The global switch decides for calls that give no trigger option. AllLayers includes layer 2,
  // so the hidden box is now the first hit, while an explicit Collide below still overrides the
  // switch.
  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, Physics::Infinity, Physics::AllLayers));
  EXPECT_EQ(hit.collider->GetGameObject(), hidden);
  ASSERT_TRUE(Physics::Raycast(Vector3::zero, Vector3::right, hit, Physics::Infinity, Physics::AllLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider->GetGameObject(), zone);

  auto all =
      Physics::RaycastAll(Vector3::zero, Vector3::right, 100.0f, Physics::AllLayers, QueryTriggerInteraction::Collide);
  ASSERT_EQ(all.size(), 3u);
  // Room for two of the three hits: the call returns the number written, not the number found, and
  // keeps the nearest ones.
  std::array<RaycastHit, 2> buffer;
  EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero, Vector3::right, buffer, 100.0f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide),
            2);
  EXPECT_EQ(buffer[1].collider->GetGameObject(), hidden) << "the nearest two";
}

TEST_F(PhysicsQueriesTest, OverlapsListCollidersInTheOrderTheyEnteredTheWorld) {
  GameObject* b = StaticBox("B", {0, 0, 0}, {1, 1, 1});
  GameObject* a = StaticBox("A", {0.8f, 0, 0}, {1, 1, 1}, true);
  StaticBox("Ignored", {-0.8f, 0, 0}, {1, 1, 1}, false, 2);
  // The capsule also touches the box on layer 2, but the inverted mask excludes it. B was added
  // before A, so the expected order follows neither the names nor the x positions.
  auto found = Physics::OverlapCapsule({-1, 0, 0}, {1, 0, 0}, 0.2f, ~Physics::IgnoreRaycastLayer);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->GetGameObject(), b);
  EXPECT_EQ(found[1]->GetGameObject(), a);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2.0f).size(), 3u) << "overlaps default to every layer";
  // This box spans x = 0.7 to 0.9, past B's edge at 0.5, so it can only touch A, which is a
  // trigger and still counts.
  EXPECT_TRUE(Physics::CheckBox({0.8f, 0, 0}, {0.1f, 0.1f, 0.1f}));
  EXPECT_FALSE(Physics::CheckSphere({0, 5, 0}, 1.0f));
}

TEST_F(PhysicsQueriesTest, MovedStaticColliderIsFoundAtItsNewPlaceAfterTheNextStep) {
  GameObject* platform = StaticBox("Platform", {0, 0, 0}, {2, 0.5f, 2});
  platform->GetTransform()->SetPosition({0, 3, 0});
  EXPECT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, 20.0f));
  RaycastHit hit;
  // The box is 0.5 high, so its top is 0.25 above its centre: 0.25 at the old place and 3.25 once
  // the step has carried the move over.
  Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20.0f);
  EXPECT_NEAR(hit.point.y, 0.25f, 1e-4f) << "not yet moved";
  FixedSteps(1);
  Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20.0f);
  EXPECT_NEAR(hit.point.y, 3.25f, 1e-4f);

  platform->GetTransform()->SetLocalScale({1, 4, 1});
  // Brings the new scale into the world without a step. The height becomes 0.5 * 4 = 2, so the top
  // is at 3 + 1 = 4.
  Physics::SyncTransforms();
  Physics::Raycast({0, 10, 0}, Vector3::down, hit, 20.0f);
  EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f) << "scale stretches the box";
}

TEST_F(PhysicsQueriesTest, ColliderThatLeavesAndEntersAgainIsFoundUnderItsNewKeyOnly) {
  GameObject* a = StaticBox("A", {0, 0, 0}, {1, 1, 1});
  GameObject* b = StaticBox("B", {0, 0, 5}, {1, 1, 1});
  GameObject* c = StaticBox("C", {0, 0, 10}, {1, 1, 1});
  PhysicsWorld& world = PhysicsWorld::Current();
  std::vector<std::string> seen;
  // Lists the names of colliders whose key is greater than the given one and returns the last key
  // reached. The optional callback runs inside the visit, so a test can change the world halfway
  // through.
  auto visitAfter = [&](ColliderKey after, const std::function<void(Collider&)>& also = {}) {
    seen.clear();
    return world.VisitCollidersAfter(after, [&](Collider& collider) {
      seen.push_back(collider.GetGameObject()->Name());
      if (also) also(collider);
    });
  };
  // Starting after key 0 reaches all three, and the returned key marks where a later visit can
  // continue.
  const ColliderKey lastOfThree = visitAfter(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C"}));

  b->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 5}, Vector3::down, 10.0f));
  visitAfter(0);
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "C"}));

  b->GetComponent<BoxCollider>()->SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 5}, Vector3::down, hit, 10.0f));
  EXPECT_EQ(hit.collider, b->GetComponent<BoxCollider>()) << "found by the key it entered under again";
  // B got a fresh key on being enabled again, above C's, so continuing after the old last key
  // finds B alone.
  const ColliderKey lastOfFour = visitAfter(lastOfThree);
  EXPECT_EQ(seen, (std::vector<std::string>{"B"})) << "it entered again after C";
  EXPECT_GT(lastOfFour, lastOfThree);

  // A visit that takes out a collider not yet visited and brings in a new one.
  visitAfter(0, [&](Collider& collider) {
    if (collider.GetGameObject() != a) return;
    // The visit order is now A, C, B. At A, C is taken out before its turn and D enters with a
    // higher key, so the same visit must skip C and still reach D.
    c->GetComponent<BoxCollider>()->SetEnabled(false);
    StaticBox("D", {0, 0, 15}, {1, 1, 1});
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "D"}));
  ASSERT_TRUE(Physics::Raycast({0, 5, 15}, Vector3::down, hit, 10.0f));
  EXPECT_EQ(hit.collider->GetGameObject()->Name(), "D");
}

/// Calls Physics::Simulate from inside its own contact message.
class Reenterer final : public Behaviour {
  ENGINE_TYPE(Reenterer)
  void OnTriggerEnter(Collider*) override { Physics::Simulate(0.02f); }
};

TEST_F(PhysicsQueriesTest, ManualSteppingWithAutomaticSteppingOff) {
  Physics::SetAutoSimulation(false);
  Rigidbody* body = CapsuleBody("Body", {0, 0, 0});
  body->SetVelocity({1, 0, 0});
  // The zone surrounds the body from the start, so the first step that runs must report the
  // trigger pair.
  StaticBox("Zone", {0, 0, 0}, {3, 3, 3}, true)->AddComponent<Reenterer>();
  auto* log = body->GetGameObject()->AddComponent<ContactLog>();
  // Frames pass, but with automatic stepping off the body must not move and no message may arrive.
  Step(30);
  EXPECT_EQ(body->GetTransform()->Position().x, 0.0f);
  EXPECT_TRUE(log->entries.empty());

  // One step of 0.5 s at speed 1 moves the body 0.5. Enter and Stay both arrive from this single
  // step.
  Physics::Simulate(0.5f);
  EXPECT_NEAR(body->GetTransform()->Position().x, 0.5f, 1e-5f);
  EXPECT_THAT(log->entries, ElementsAre("TriggerEnter Zone", "TriggerStay Zone"));
  EXPECT_FALSE(log->inFixedStep.front()) << "outside the frame's fixed steps";
  // The zone's handler calls Simulate(0.02f) during the message. That call is refused with a
  // logged error; had it stepped, x would be 0.52.
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "cannot be called from a contact message"));
  EXPECT_NEAR(body->GetTransform()->Position().x, 0.5f, 1e-5f) << "the nested call did not step";
}

TEST(LayerMaskTest, NamesAndMasks) {
  // Layer names are shared by the whole process, so they are reset before and after to keep other
  // tests independent of this one.
  LayerMask::ResetForTests();
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  LayerMask::SetLayerName(8, "Ground");
  LayerMask::SetLayerName(9, "Player");
  // Layer 40 is out of range: naming it has no effect, and reading its name gives an empty string.
  LayerMask::SetLayerName(40, "Nowhere");
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
  EXPECT_EQ(LayerMask::LayerToName(9), "Player");
  EXPECT_EQ(LayerMask::LayerToName(40), "");
  // An unknown name adds no bit, so the mask is 256 + 512 = 768.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Player", "Unknown"}), (1 << 8) | (1 << 9));
  LayerMask mask = LayerMask::GetMask({"Ground"});
  EXPECT_EQ(static_cast<int>(mask), 256);
  LayerMask::ResetForTests();
  EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
}

}  // namespace
}  // namespace physics_tests
