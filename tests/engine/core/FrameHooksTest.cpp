/*
 * Checks which frame hooks a behaviour class is registered for and how the engine walks the
 * behaviours for each hook. The helper classes write label and hook name into a journal owned by
 * the fixture, so the tests compare both the calls and their order. Most tests run one Step to get
 * Start out of the way, clear the journal, change something and step again. Others disable, add or
 * destroy behaviours while a walk is running.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

using core_tests::Recorder;
using engine::BehaviourHook;
using engine::BehaviourHooks;
using engine::GameObject;
using engine::HooksOverriddenBy;
using ::testing::ElementsAre;

namespace {

/// Writes "<label>:<hook>" for the frame hooks its class overrides.
class Journalled : public engine::Behaviour {
 public:
  Journalled(std::vector<std::string>* journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void Note(const char* hook) { journal_->push_back(label_ + ":" + hook); }

 protected:
  std::vector<std::string>* journal_;

 private:
  std::string label_;
};

struct Updater : Journalled {
  ENGINE_TYPE(Updater)
  using Journalled::Journalled;
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
};

struct LateUpdater : Journalled {
  ENGINE_TYPE(LateUpdater)
  using Journalled::Journalled;
  void LateUpdate() override { Note("LateUpdate"); }
};

/// Inherits its base's Update and adds LateUpdate and FixedUpdate.
struct EveryFrame : Updater {
  ENGINE_TYPE(EveryFrame)
  using Updater::Updater;
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
};

// Its overrides are private on purpose: detection must not depend on whether the member can be
// named from outside.
class PrivateOverride : public engine::Behaviour {
  ENGINE_TYPE(PrivateOverride)
 private:
  void FixedUpdate() override {}
  void OnCollisionStay(const engine::Collision&) override {}
};

struct Silent : engine::Behaviour {
  ENGINE_TYPE(Silent)
};

// Builds the expected set from a list of hooks; an empty BehaviourHooks means that none is
// overridden.
BehaviourHooks Hooks(std::initializer_list<BehaviourHook> list) {
  BehaviourHooks hooks;
  for (BehaviourHook hook : list) hooks.Add(hook);
  return hooks;
}

class FrameHooksTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> journal;
};

TEST_F(FrameHooksTest, AClassCountsAsOverridingWhatItOrABaseDeclaresWhateverTheAccess) {
  EXPECT_EQ(HooksOverriddenBy<Silent>(), BehaviourHooks());
  // Updater overrides Start as well, but Start is not part of this set.
  EXPECT_EQ(HooksOverriddenBy<Updater>(), Hooks({BehaviourHook::Update}));
  EXPECT_EQ(HooksOverriddenBy<EveryFrame>(),
            Hooks({BehaviourHook::Update, BehaviourHook::LateUpdate, BehaviourHook::FixedUpdate}));
  EXPECT_EQ(HooksOverriddenBy<PrivateOverride>(), Hooks({BehaviourHook::FixedUpdate, BehaviourHook::CollisionStay}));

  // The set held by a live component must be the one worked out from its class at compile time.
  EXPECT_EQ(GameObject::Create("a")->AddComponent<EveryFrame>(&journal, "e")->OverriddenHooks(),
            HooksOverriddenBy<EveryFrame>());
}

TEST_F(FrameHooksTest, EachHookReachesItsOverridersInCreationOrder) {
  // Created first although it has no Update, so its place at the head of the LateUpdate entries
  // shows that each hook keeps creation order by itself.
  GameObject::Create("late")->AddComponent<LateUpdater>(&journal, "late");
  GameObject::Create("silent")->AddComponent<Silent>();
  GameObject::Create("every")->AddComponent<EveryFrame>(&journal, "every");
  GameObject::Create("update")->AddComponent<Updater>(&journal, "update");
  Step();  // frame 1 has no fixed step
  // Starts come before the first Update, and the Update walk finishes for all objects before
  // LateUpdate begins. The Silent object leaves no entry.
  EXPECT_THAT(journal, ElementsAre("every:Start", "update:Start", "every:Update", "update:Update", "late:LateUpdate",
                                   "every:LateUpdate"));
  journal.clear();
  Step();
  EXPECT_THAT(journal,
              ElementsAre("every:FixedUpdate", "every:Update", "update:Update", "late:LateUpdate", "every:LateUpdate"));
}

/// In its Update: disables one behaviour, enables another and adds a third, all of them later in the list.
struct Meddler : Journalled {
  ENGINE_TYPE(Meddler)
  using Journalled::Journalled;
  void Update() override {
    Note("Update");
    if (!armed) return;
    // Disarmed before acting, so the changes are made in one frame only and a single object is
    // added.
    armed = false;
    toDisable->SetEnabled(false);
    toEnable->SetEnabled(true);
    GameObject::Create("added")->AddComponent<Updater>(journal_, "added");
  }
  engine::Behaviour* toDisable = nullptr;
  engine::Behaviour* toEnable = nullptr;
  bool armed = false;
};

TEST_F(FrameHooksTest, AWalkSeesDisablingAndEnablingAtOnceAndReachesAddedBehavioursNextFrame) {
  auto* meddler = GameObject::Create("meddler")->AddComponent<Meddler>(&journal, "meddler");
  auto* disabled = GameObject::Create("disabled")->AddComponent<Updater>(&journal, "disabled");
  auto* enabled = GameObject::Create("enabled")->AddComponent<Updater>(&journal, "enabled");
  meddler->toDisable = disabled;
  meddler->toEnable = enabled;
  Step();
  // The first Step has already run this behaviour's Start, so enabling it again later adds only an
  // Update entry.
  enabled->SetEnabled(false);
  meddler->armed = true;
  journal.clear();

  Step();
  // The meddler runs first. The behaviour it disables is skipped in the same walk, the one it
  // enables is reached in the same walk, and the added one has to wait.
  EXPECT_THAT(journal, ElementsAre("meddler:Update", "enabled:Update"));
  journal.clear();
  Step();
  // The new behaviour gets its Start at the beginning of the next frame and its Update last, as
  // the newest entry.
  EXPECT_THAT(journal, ElementsAre("added:Start", "meddler:Update", "enabled:Update", "added:Update"));
}

/// Destroys its target at once from its Update (as tear-down code might).
struct Destroyer : engine::Behaviour {
  ENGINE_TYPE(Destroyer)
  void Update() override { engine::Object::DestroyImmediate(std::exchange(target, nullptr)); }
  // Cleared by the exchange before the object is destroyed, so each target is destroyed once and
  // on other frames null is passed.
  engine::Object* target = nullptr;
};

TEST_F(FrameHooksTest, ABehaviourDestroyedDuringAWalkIsPassedOverAndTheWalkGoesOn) {
  auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<EveryFrame>(&journal, "doomed");
  GameObject::Create("after")->AddComponent<EveryFrame>(&journal, "after");
  Step();
  journal.clear();
  destroyer->target = doomed;
  Step();
  // FixedUpdate runs before Update, so the doomed object still appears once. After the destroyer's
  // Update it has no Update or LateUpdate, while the object behind it misses nothing.
  EXPECT_THAT(journal, ElementsAre("doomed:FixedUpdate", "after:FixedUpdate", "after:Update", "after:LateUpdate"));
}

TEST_F(FrameHooksTest, RemovalsAfterTheListsWereCompactedTakeOutExactlyTheirOwnEntries) {
  auto* destroyer = GameObject::Create("destroyer")->AddComponent<Destroyer>();
  GameObject* first = GameObject::Create("first");
  first->AddComponent<Updater>(&journal, "first");
  GameObject* kept = GameObject::Create("kept");
  kept->AddComponent<Updater>(&journal, "kept");
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<Updater>(&journal, "doomed");
  engine::ObjectRef<GameObject> keptRef(kept);
  engine::ObjectRef<GameObject> doomedRef(doomed);
  Step();
  // In the Update list kept moves from place 2 to 1 and doomed from 3 to 2. A removal that used
  // the places from before the move would miss doomed or hit a neighbour.
  engine::Object::DestroyImmediate(first);  // every entry after it moves down at the end of the frame
  Step();
  journal.clear();

  destroyer->target = doomed;
  Step();
  // The destroyer comes first in the walk, so doomed is gone before its turn, and kept must still
  // be called.
  EXPECT_THAT(journal, ElementsAre("kept:Update"));
  EXPECT_TRUE(keptRef);
  EXPECT_FALSE(doomedRef);
  journal.clear();
  // One more frame, after the list has had a chance to close the second gap, checks that kept was
  // not lost with it.
  Step();
  EXPECT_THAT(journal, ElementsAre("kept:Update"));
}

TEST_F(FrameHooksTest, ABehaviourOfAnUnknownClassStillGetsEveryHook) {
  GameObject* object = GameObject::Create("a");
  // Handing over a finished object instead of naming its class to AddComponent skips the hook
  // detection for the class. The cast is needed to get back to the Recorder members.
  auto* recorder =
      static_cast<Recorder*>(object->AddComponent(std::make_unique<Recorder>(&journal, std::string("hand"))));
  recorder->recordFrames = true;
  // Drops what was written while the component was being added, leaving only the entries of the
  // two frames.
  journal.clear();
  Step(2);
  EXPECT_THAT(journal, ElementsAre("hand:Start", "hand:Update", "hand:LateUpdate", "hand:FixedUpdate", "hand:Update",
                                   "hand:LateUpdate"));
}

}  // namespace
