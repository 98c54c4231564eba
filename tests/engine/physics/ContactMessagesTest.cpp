/*
 * Checks which enter, stay and exit messages behaviours receive from the physics step, in what
 * order and with what data. A test builds a small scene, runs fixed steps and compares what
 * listener components recorded with the expected messages. An enter and the first stay arrive in
 * the same step, which the expected lists rely on. Components on an object are told in the order
 * they were added, so the order of the AddComponent calls is part of the setup.
 */
#include "PhysicsFixture.h"

#include "engine/diagnostics/LogLevel.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace physics_tests {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;

class ContactMessagesTest : public PhysicsFixture {};

TEST_F(ContactMessagesTest, BodyCrossingATriggerGetsEnterStaysAndOneExitOnBothSides) {
  GameObject* gate = StaticBox("Gate", {5, 0, 0}, {1, 4, 4}, true);
  auto* gateLog = gate->AddComponent<ContactLog>();
  Rigidbody* racer = CapsuleBody("Racer", {0.1f, 0, 0});
  auto* racerLog = racer->GetGameObject()->AddComponent<ContactLog>();
  racer->SetVelocity({10, 0, 0});  // 0.2 per step: overlapping (4 < x < 6) from x = 4.1 to 5.9, 10 steps

  // Sixty steps of 0.2 carry the body from 0.1 to 12.1, well past the gate.
  FixedSteps(60);

  EXPECT_THAT(racerLog->Folded(), ElementsAre("TriggerEnter Gate", "TriggerStay Gate x10", "TriggerExit Gate"));
  EXPECT_THAT(gateLog->Folded(), ElementsAre("TriggerEnter Racer", "TriggerStay Racer x10", "TriggerExit Racer"));
  EXPECT_THAT(racerLog->inFixedStep, Each(true));
  EXPECT_NEAR(racer->GetTransform()->Position().x, 12.1f, 1e-3f) << "triggers do not stop the body";
}

TEST_F(ContactMessagesTest, TwoStaticCollidersAndAKinematicPairGetNoSolidMessages) {
  StaticBox("Floor", {0, -1, 0}, {10, 1, 10});
  auto* wallLog = StaticBox("Wall", {0, 0, 0}, {1, 1, 1})->AddComponent<ContactLog>();
  // Overlaps the wall, whose top is at y = 0.5, so the silence comes from the kind of pair and not
  // from a gap: a kinematic body against a static collider gives no solid contact.
  Rigidbody* kinematic = CapsuleBody("Kinematic", {0, 0.5f, 0});
  kinematic->SetIsKinematic(true);
  auto* kinematicLog = kinematic->GetGameObject()->AddComponent<ContactLog>();
  FixedSteps(5);
  EXPECT_TRUE(wallLog->entries.empty());
  EXPECT_TRUE(kinematicLog->entries.empty());
}

TEST_F(ContactMessagesTest, FallingBodyGetsCollisionEnterWithContactsThenExitWhenLifted) {
  GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* groundLog = ground->AddComponent<ContactLog>();
  Rigidbody* body = CapsuleBody("Body", {0, 1.5f, 0}, true);
  auto* log = body->GetGameObject()->AddComponent<ContactLog>();

  FixedSteps(50);
  ASSERT_FALSE(log->entries.empty());
  EXPECT_EQ(log->entries.front(), "CollisionEnter Ground");
  const Collision& hit = log->lastCollision;
  EXPECT_EQ(hit.collider, ground->GetComponent<Collider>());
  // Null because the ground has a collider but no body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, ground->GetTransform());
  ASSERT_GT(hit.ContactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground toward the body";
  EXPECT_EQ(hit.GetContact(0).thisCollider, body->GetComponent<Collider>());
  EXPECT_LT(hit.relativeVelocity.y, 0.0f) << "the body was falling onto a still ground";
  EXPECT_EQ(groundLog->entries.front(), "CollisionEnter Body");
  EXPECT_NEAR(body->GetTransform()->Position().y, 1.0f, 0.02f);

  // Placed out of reach without gravity or speed, the body cannot touch the ground again in the
  // three steps, so the exit is the last message.
  body->GetTransform()->SetPosition({0, 10, 0});
  body->SetUseGravity(false);
  body->SetVelocity(Vector3::zero);
  FixedSteps(3);
  auto folded = log->Folded();
  ASSERT_EQ(folded.size(), 3u);
  // Only the start is compared, because the number of stays depends on how long the fall takes.
  EXPECT_EQ(folded[1].rfind("CollisionStay Ground x", 0), 0u);
  EXPECT_EQ(folded[2], "CollisionExit Ground");
  EXPECT_EQ(log->lastExit.collider, ground->GetComponent<Collider>());
  EXPECT_EQ(log->lastExit.ContactCount(), 0) << "an exit carries no contacts";
}

/// Deactivates a given object when its own object enters a trigger.
class Deactivator final : public Behaviour {
  ENGINE_TYPE(Deactivator)
  void OnTriggerEnter(Collider*) override {
    // A null target turns the handler off, which the test uses before it brings the coin back.
    if (target) target->SetActive(false);
  }
  GameObject* target = nullptr;
};

// Fails on each trigger enter, to show that an exception in one handler is logged and does not
// keep the later ones from running.
class Thrower final : public Behaviour {
  ENGINE_TYPE(Thrower)
  void OnTriggerEnter(Collider*) override { throw std::runtime_error("contact handler failed"); }
};

TEST_F(ContactMessagesTest, ColliderSwitchedOffDuringAMessageGetsNoExitAndLaterHandlersStillRun) {
  // The racer enters the world first, so its side of the pair is told first.
  Rigidbody* racer = CapsuleBody("Racer", {0, 0, 0});
  GameObject* coin = StaticBox("Coin", {1, 0, 0}, {1, 1, 1}, true);
  auto* coinLog = coin->AddComponent<ContactLog>();
  racer->GetGameObject()->AddComponent<Thrower>();
  racer->GetGameObject()->AddComponent<Deactivator>()->target = coin;
  // Added last, so it hears the message only if the dispatch goes on after the exception and after
  // the coin was switched off.
  auto* racerLog = racer->GetGameObject()->AddComponent<ContactLog>();

  FixedSteps(5);
  EXPECT_TRUE(Logs().Contains(LogLevel::Exception, "contact handler failed"));
  // The racer's handlers all ran, in component order; the coin vanished before its side was told.
  EXPECT_THAT(racerLog->entries, ElementsAre("TriggerEnter Coin"));
  EXPECT_TRUE(coinLog->entries.empty());
  EXPECT_TRUE(Physics::OverlapSphere({1, 0, 0}, 0.1f).empty());

  // Back in the world, the coin is entered afresh: no exit came in between.
  racer->GetGameObject()->GetComponent<Deactivator>()->target = nullptr;
  coin->SetActive(true);
  FixedSteps(1);
  EXPECT_THAT(racerLog->entries, ElementsAre("TriggerEnter Coin", "TriggerEnter Coin", "TriggerStay Coin"));
  EXPECT_THAT(coinLog->entries, ElementsAre("TriggerEnter Racer", "TriggerStay Racer"));
}

/// Notes "<label>:<message>" into a journal that outlives it.
class Journal : public Behaviour {
  ENGINE_TYPE(Journal)
  Journal(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void OnTriggerEnter(Collider*) override { Note("TriggerEnter"); }
  void OnTriggerStay(Collider*) override { Note("TriggerStay"); }

 protected:
  void Note(const char* message) { journal_->push_back(label_ + ":" + message); }
  std::vector<std::string>* journal_;

 private:
  std::string label_;
};

/// On its first trigger enter, destroys `victim` at once and adds a new journal to its own object.
class Joiner final : public Journal {
  ENGINE_TYPE(Joiner)
  using Journal::Journal;
  // Notes its own message first, then changes the listeners in the middle of the dispatch: one
  // that has not been called yet goes and a new one arrives.
  void OnTriggerEnter(Collider* other) override {
    Journal::OnTriggerEnter(other);
    if (!victim) return;
    // The pointer is cleared as the object is handed over, so a later enter finds null and returns
    // instead of destroying it twice.
    Object::DestroyImmediate(std::exchange(victim, nullptr));
    GetGameObject()->AddComponent<Journal>(journal_, "joined");
  }
  Behaviour* victim = nullptr;
};

TEST_F(ContactMessagesTest, ListenersChangedDuringAMessageCountFromTheNextMessage) {
  std::vector<std::string> journal;
  Rigidbody* racer = CapsuleBody("Racer", {0, 0, 0});
  StaticBox("Gate", {0.5f, 0, 0}, {1, 1, 1}, true);
  // The order matters: the joiner has to be called before the victim, or the victim would have
  // noted the enter before it was destroyed.
  auto* joiner = racer->GetGameObject()->AddComponent<Joiner>(&journal, "joiner");
  joiner->victim = racer->GetGameObject()->AddComponent<Journal>(&journal, "victim");
  racer->GetGameObject()->AddComponent<Journal>(&journal, "disabled")->SetEnabled(false);

  FixedSteps(1);
  // The victim was gone before its turn, the new journal joins from the stay on, and disabled behaviours hear too.
  EXPECT_THAT(journal, ElementsAre("joiner:TriggerEnter", "disabled:TriggerEnter", "joiner:TriggerStay",
                                   "disabled:TriggerStay", "joined:TriggerStay"));
}

TEST_F(ContactMessagesTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  Rigidbody* body = CapsuleBody("Racer", {0, 0, 0});
  auto* bodyLog = body->GetGameObject()->AddComponent<ContactLog>();
  GameObject* feet = GameObject::Create("Feet", body->GetTransform());
  feet->GetTransform()->SetLocalPosition({0, -1, 0});
  feet->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* feetLog = feet->AddComponent<ContactLog>();
  // The pad's top is at -1.4. The capsule ends at -1, so only the feet's sphere reaches the pad,
  // and what the body object hears can only come from the child collider.
  StaticBox("Pad", {0, -1.5f, 0}, {2, 0.2f, 2}, true);

  FixedSteps(1);
  EXPECT_THAT(feetLog->entries, ElementsAre("TriggerEnter Pad", "TriggerStay Pad"));
  EXPECT_THAT(bodyLog->entries, ElementsAre("TriggerEnter Pad", "TriggerStay Pad"));
  EXPECT_EQ(feet->GetComponent<Collider>()->AttachedRigidbody(), body);
}

// Nobody hears the pair at first, so it is not tested: the first listener is told of it as it enters.
TEST_F(ContactMessagesTest, ListenerAddedInsideATriggerNobodyHeardIsToldOfTheEnterThenTheExit) {
  Rigidbody* racer = CapsuleBody("Racer", {0, 0, 0});
  StaticBox("Gate", {0.5f, 0, 0}, {1, 1, 1}, true);
  FixedSteps(3);

  auto* log = racer->GetGameObject()->AddComponent<ContactLog>();
  // Although the overlap began three steps earlier, the list starts with an enter; the two stays
  // belong to these two steps.
  FixedSteps(2);
  racer->GetTransform()->SetPosition({10, 0, 0});
  FixedSteps(2);
  EXPECT_THAT(log->Folded(), ElementsAre("TriggerEnter Gate", "TriggerStay Gate x2", "TriggerExit Gate"));
}

TEST_F(ContactMessagesTest, IgnoredLayerPairsPassThroughSilently) {
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: the setting holds for the pair, whichever comes first.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Rigidbody* mover = CapsuleBody("Mover", {0, 0, 0}, false, 8);
  CapsuleBody("Ghost", {3, 0, 0}, false, 9);
  Rigidbody* block = CapsuleBody("Block", {8, 0, 0}, false, 8);
  auto* log = mover->GetGameObject()->AddComponent<ContactLog>();
  mover->SetVelocity({5, 0, 0});
  // At 0.1 per step the mover needs about 70 steps to get from 0 to 7, where it meets the block,
  // which leaves a few steps of pushing.
  FixedSteps(75);
  ASSERT_FALSE(log->entries.empty());
  EXPECT_EQ(log->entries.front(), "CollisionEnter Block") << "passed through Ghost without a message";
  EXPECT_GT(block->GetTransform()->Position().x, 8.1f) << "same layer: the block was pushed";
}

}  // namespace
}  // namespace physics_tests
