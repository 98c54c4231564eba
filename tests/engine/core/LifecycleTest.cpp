/*
 * Follows behaviours from creation to destruction and checks which lifecycle hooks run, in what
 * order and how often. Recorder writes its label and the hook name into the fixture's journal, and
 * it adds the per-frame hooks only once recordFrames is set. Clearing the journal marks the point
 * from which a test starts to look. Activation, enabling and reparenting act at once, while Start
 * and deferred destruction need a Step. The last tests cover searches, asset storage and
 * behaviours created during a Start.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "Recorder.h"
#include "engine/core/AwakeBatch.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "support/EngineFixture.h"

using core_tests::Recorder;
using engine::GameObject;
using engine::ObjectRef;
using ::testing::ElementsAre;

namespace {

// Asks for its own object's destruction while its Update is still running, which is why that has
// to be deferred.
struct SelfDestroyer : engine::Behaviour {
  ENGINE_TYPE(SelfDestroyer)
  void Update() override { engine::Object::Destroy(GetGameObject()); }
};

struct Thrower : engine::Behaviour {
  ENGINE_TYPE(Thrower)
  void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public testing_support::EngineFixture {
 protected:
  std::vector<std::string> journal;
};

TEST_F(LifecycleTest, AwakeAndOnEnableRunInsideAddComponentThenStartBeforeFirstUpdate) {
  GameObject* object = GameObject::Create("a");
  Recorder* recorder = object->AddComponent<Recorder>(&journal);
  // No Step has run yet: both hooks must have happened before AddComponent returned.
  EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable"));
  recorder->recordFrames = true;
  Step(2);  // frame 2 reaches 0.033 s: the first fixed step falls in it
  EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:LateUpdate", "r:FixedUpdate",
                                   "r:Update", "r:LateUpdate"));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndOnlyOnce) {
  GameObject* object = GameObject::Create("a");
  object->SetActive(false);
  object->AddComponent<Recorder>(&journal);
  EXPECT_TRUE(journal.empty());
  object->SetActive(true);
  object->SetActive(false);
  object->SetActive(true);
  // Awake appears once although the object is activated twice, and OnEnable follows each
  // activation.
  EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:OnDisable", "r:OnEnable"));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesActiveDescendantsOnly) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->GetTransform());
  GameObject* hidden = GameObject::Create("hidden", parent->GetTransform());
  parent->AddComponent<Recorder>(&journal, "parent");
  child->AddComponent<Recorder>(&journal, "child");
  hidden->AddComponent<Recorder>(&journal, "hidden");
  // Switched off on its own before the parent, so its OnDisable falls in the part of the journal
  // that is cleared and must not be repeated.
  hidden->SetActive(false);
  journal.clear();

  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("parent:OnDisable", "child:OnDisable"));
  // The child keeps its own active flag and is inactive only through its parent, so it would come
  // back with the parent.
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(LifecycleTest, DisablingABehaviourCallsOnDisableAndStopsItsUpdates) {
  Recorder* recorder = GameObject::Create("a")->AddComponent<Recorder>(&journal);
  Step();
  // Switched on so that an Update reaching the disabled behaviour would show up between the two
  // expected entries.
  recorder->recordFrames = true;
  journal.clear();
  recorder->SetEnabled(false);
  Step();
  recorder->SetEnabled(true);
  EXPECT_THAT(journal, ElementsAre("r:OnDisable", "r:OnEnable"));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheUpdatePhaseAndNullsHandles) {
  GameObject* object = GameObject::Create("doomed");
  GameObject* child = GameObject::Create("child", object->GetTransform());
  child->AddComponent<Recorder>(&journal, "child");
  auto* destroyer = object->AddComponent<SelfDestroyer>();
  Recorder* late = GameObject::Create("other")->AddComponent<Recorder>(&journal, "other");
  // These handles test as false once their object is destroyed, so they can be checked after the
  // raw pointers have gone stale.
  ObjectRef<GameObject> objectRef(object);
  ObjectRef<GameObject> childRef(child);
  ObjectRef<SelfDestroyer> destroyerRef(destroyer);
  Step();  // Start frame: Update destroys, LateUpdate of others still sees the object
  late->recordFrames = true;
  journal.clear();
  // Destroying the parent object takes its child and its components along, so all three handles
  // are empty after a single frame.
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(destroyerRef);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  Step();
  // The child's recorder wrote its last entries before the clear, and nothing more may come from
  // it.
  EXPECT_THAT(journal, ElementsAre("other:FixedUpdate", "other:Update", "other:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyRunsOnDisableThenOnDestroyParentFirst) {
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Recorder>(&journal, "parent");
  GameObject::Create("child", parent->GetTransform())->AddComponent<Recorder>(&journal, "child");
  Step();
  journal.clear();
  engine::Object::Destroy(parent);
  // Destroy only queues the object, so no hook may run before the Step.
  EXPECT_TRUE(journal.empty());
  Step();
  // The parent gets both of its hooks before the child gets its first; the two hooks are not run
  // as separate passes over the tree.
  EXPECT_THAT(journal, ElementsAre("parent:OnDisable", "parent:OnDestroy", "child:OnDisable", "child:OnDestroy"));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
  GameObject* object = GameObject::Create("a");
  ObjectRef<GameObject> ref(object);
  engine::Object::Destroy(object, 0.5f);
  // At 0.45 s the object must still exist. Three more frames of 1/60 s add 0.05 s and reach the
  // delay of 0.5 s.
  Engine().RunSeconds(0.45);
  EXPECT_TRUE(ref);
  Step(3);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, AnExceptionInAHookIsLoggedAndTheFrameGoesOn) {
  // Created first, so its Update throws before the good behaviour has had its turn in the same
  // frame.
  GameObject::Create("bad")->AddComponent<Thrower>();
  Recorder* after = GameObject::Create("good")->AddComponent<Recorder>(&journal);
  after->recordFrames = true;
  Step();
  EXPECT_TRUE(Logs().Contains("boom"));
  EXPECT_TRUE(Logs().Contains("Thrower.Update"));
  EXPECT_THAT(journal, testing::Contains("r:Update"));
}

TEST_F(LifecycleTest, AwakeBatchDefersHooksUntilTheWholeTreeExists) {
  GameObject* root = nullptr;
  {
    // While the batch is in scope, Awake and OnEnable are held back; leaving the block runs them.
    // The child is therefore already in place when the root's Awake is called.
    engine::AwakeBatch batch;
    root = GameObject::Create("root");
    root->AddComponent<Recorder>(&journal, "root");
    GameObject* child = GameObject::Create("child", root->GetTransform());
    child->AddComponent<Recorder>(&journal, "child");
    EXPECT_TRUE(journal.empty());
  }
  // Each behaviour gets Awake and OnEnable as a pair, root first, rather than all Awakes followed
  // by all OnEnables.
  EXPECT_THAT(journal, ElementsAre("root:Awake", "root:OnEnable", "child:Awake", "child:OnEnable"));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDisables) {
  GameObject* inactive = GameObject::Create("inactive");
  inactive->SetActive(false);
  GameObject* object = GameObject::Create("a");
  object->AddComponent<Recorder>(&journal);
  journal.clear();
  // The move itself causes OnDisable because the new parent is inactive, and activating that
  // parent then causes OnEnable.
  object->GetTransform()->SetParent(inactive->GetTransform());
  inactive->SetActive(true);
  EXPECT_THAT(journal, ElementsAre("r:OnDisable", "r:OnEnable"));
}

TEST_F(LifecycleTest, QuitAndTearDownReachEveryBehaviour) {
  GameObject::Create("a")->AddComponent<Recorder>(&journal);
  Engine().SendApplicationQuit();
  // The second call must add nothing: quit is delivered once.
  Engine().SendApplicationQuit();
  // Replaces the engine, and tearing down the old one runs OnDisable and then OnDestroy on
  // behaviours that are still alive.
  Restart({});
  EXPECT_THAT(journal, ElementsAre("r:Awake", "r:OnEnable", "r:OnApplicationQuit", "r:OnDisable", "r:OnDestroy"));
}

TEST_F(LifecycleTest, FindsByNameTagAndTypeHonouringActiveFlags) {
  GameObject* visible = GameObject::Create("thing");
  visible->SetTag("Player");
  GameObject* hidden = GameObject::Create("hidden");
  hidden->AddComponent<Recorder>(&journal);
  hidden->SetActive(false);
  EXPECT_EQ(GameObject::Find("thing"), visible);
  EXPECT_EQ(GameObject::Find("hidden"), nullptr);
  EXPECT_EQ(GameObject::FindWithTag("Player"), visible);
  EXPECT_EQ(Engine().FindObjectOfType<Recorder>(), nullptr);
  // Passing true includes inactive objects; the plain search above does not see the hidden
  // recorder.
  EXPECT_NE(Engine().FindObjectOfType<Recorder>(true), nullptr);
  // The hidden object is a root of its own and not a child of this one, so the search below it
  // finds nothing.
  EXPECT_EQ(visible->GetComponentInChildren<Recorder>(), nullptr);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, AssetStorageObjectsAreNotSceneContent) {
  GameObject* storage = GameObject::Create("[Assets]");
  storage->SetActive(false);
  // The flag covers what is created beneath the storage object too: the prototype counts as stored
  // although only its parent was marked.
  storage->SetAssetStorage(true);
  GameObject* prototype = GameObject::Create("prototype", storage->GetTransform());
  prototype->AddComponent<Recorder>(&journal);
  GameObject::Create("scene object")->AddComponent<Recorder>(&journal);

  // Passing true includes inactive objects, so the prototype is left out because it is in storage
  // and not because it is inactive.
  EXPECT_EQ(Engine().FindObjectsOfType<Recorder>(true).size(), 1u);
  EXPECT_EQ(Engine().AllObjects().size(), 1u);
  EXPECT_FALSE(prototype->IsSceneObject());
}

}  // namespace

namespace {

struct Spawner : engine::Behaviour {
  ENGINE_TYPE(Spawner)
  explicit Spawner(std::vector<std::string>* journal) : journal_(journal) {}
  void Start() override {
    journal_->push_back("spawner:Start");
    // Creates a behaviour while the engine is still running Starts, which must then reach the new
    // one in the same frame.
    GameObject::Create("spawned")->AddComponent<Recorder>(journal_, "spawned");
  }
  std::vector<std::string>* journal_;
};

TEST_F(LifecycleTest, StartWaitsForTheFirstEnabledFrameAndReachesBehavioursMadeByAStart) {
  Recorder* late = GameObject::Create("late")->AddComponent<Recorder>(&journal, "late");
  late->SetEnabled(false);
  GameObject::Create("spawner")->AddComponent<Spawner>(&journal);
  journal.clear();
  Step();
  // The spawned behaviour goes from Awake to Start within one Step. The disabled one is not
  // mentioned, as its Start is still waiting.
  EXPECT_THAT(journal, ElementsAre("spawner:Start", "spawned:Awake", "spawned:OnEnable", "spawned:Start"));
  journal.clear();
  late->SetEnabled(true);
  // Two frames pass with the behaviour enabled, but Start may appear only once.
  Step(2);
  late->SetEnabled(false);
  late->SetEnabled(true);
  Step();
  // Disabling and enabling again brings OnDisable and OnEnable, and the frame after them brings no
  // second Start.
  EXPECT_THAT(journal, ElementsAre("late:OnEnable", "late:Start", "late:OnDisable", "late:OnEnable"));
}

}  // namespace
