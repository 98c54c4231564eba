#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviourTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

/// Records what the animator tells it.
struct ProbeBehaviour : StateMachineBehaviour {
  std::vector<std::string> calls;
  int updates = 0;
  void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
    calls.push_back("enter " + Name(state) + " " + std::to_string(layer));
  }
  void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
  void OnStateExit(Animator&, const AnimatorStateInfo& state, int layer) override {
    calls.push_back("exit " + Name(state) + " " + std::to_string(layer));
  }
  static std::string Name(const AnimatorStateInfo& state) {
    for (const char* name : {"Idle", "Run", "Jump Start", "Air", "Motion"}) {
      if (state.IsName(name)) return name;
    }
    return "?";
  }
};

AnimatorStateTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {}) {
  AnimatorStateTransition transition;
  transition.destinationState = std::move(destination);
  transition.conditions = std::move(conditions);
  return transition;
}

AnimatorStateTransition AtExit(std::string destination, float exitTime) {
  AnimatorStateTransition transition = To(std::move(destination));
  transition.hasExitTime = true;
  transition.exitTime = exitTime;
  return transition;
}

AnimatorState MakeState(std::string name, float length, bool loop) {
  AnimatorState state;
  state.name = std::move(name);
  state.length = length;
  state.loop = loop;
  return state;
}

/// A racer-like controller: idle until "Start", a run whose pace follows "Speed", a jump that runs out into the air,
/// landing on "OnGround", and a root-motion move reached from any state on "Motion".
std::shared_ptr<AnimatorController> RacerController() {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "Racer";
  controller->parameters = {{"Start", Type::Trigger},
                            {"OnGround", Type::Bool},
                            {"Speed", Type::Float, 1.0f},
                            {"Motion", Type::Trigger},
                            {"Lane", Type::Int}};
  AnimatorControllerLayer layer;
  layer.defaultState = "Idle";

  AnimatorState idle = MakeState("Idle", 1.0f, true);
  idle.transitions.push_back(To("Run", {{Mode::If, "Start"}}));
  AnimatorState run = MakeState("Run", 0.5f, true);
  run.speedParameter = "Speed";
  AnimatorState jump = MakeState("Jump Start", 0.5f, false);
  jump.transitions.push_back(AtExit("Air", 1.0f));
  AnimatorState air = MakeState("Air", 1.0f, true);
  air.transitions.push_back(To("Run", {{Mode::If, "OnGround"}}));
  AnimatorState motion = MakeState("Motion", 2.0f, false);
  motion.behaviours = {"ProbeBehaviour"};
  motion.rootMotionX = AnimationCurve::Linear(0, 0, 1, 4);
  motion.transitions.push_back(AtExit("Run", 1.0f));

  layer.states = {idle, run, jump, air, motion};
  AnimatorStateTransition toMotion = To("Motion", {{Mode::If, "Motion"}});
  toMotion.canTransitionToSelf = false;
  layer.anyStateTransitions.push_back(toMotion);
  controller->layers.push_back(layer);
  return controller;
}

class AnimatorTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override { StateMachineBehaviourTypes::Register<ProbeBehaviour>("ProbeBehaviour"); }
  void TearDown() override {
    EngineFixture::TearDown();
    StateMachineBehaviourTypes::ResetForTests();
  }

  Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller = RacerController()) {
    Animator* animator = GameObject::Create("Model")->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    return animator;
  }

  static bool In(const Animator* animator, const char* state) {
    return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithItsHashes) {
  Animator* animator = MakeAnimator();
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Idle"));
  EXPECT_TRUE(info.IsName("Base Layer.Idle"));
  EXPECT_FALSE(info.IsName("Run"));
  EXPECT_EQ(info.shortNameHash, 2081823275);  // the CRC-32 of "Idle"
  EXPECT_EQ(info.fullPathHash, 1432961145);
  EXPECT_EQ(info.nameHash, info.fullPathHash);
  EXPECT_EQ(Animator::StringToHash("Jump Start"), -392784796);
  EXPECT_FLOAT_EQ(info.length, 1.0f);
  EXPECT_TRUE(info.loop);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);  // the parameter's default
}

TEST_F(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator* animator = MakeAnimator();
  Step(5);
  EXPECT_TRUE(In(animator, "Idle"));
  animator->SetTrigger("Start");
  Step(1);
  EXPECT_TRUE(In(animator, "Run"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);

  // Consumed: back in Idle, nothing moves on.
  animator->Play("Idle", 0, 0.0f);
  Step(3);
  EXPECT_TRUE(In(animator, "Idle"));

  // A trigger nothing reads stays set until a transition uses it, or until it is reset.
  animator->Play("Air", 0, 0.0f);
  animator->SetTrigger("Start");
  Step(2);
  animator->Play("Idle", 0, 0.0f);
  Step(1);
  EXPECT_TRUE(In(animator, "Run"));
  animator->Play("Air", 0, 0.0f);
  animator->SetTrigger("Start");
  animator->ResetTrigger("Start");
  animator->Play("Idle", 0, 0.0f);
  Step(2);
  EXPECT_TRUE(In(animator, "Idle"));
}

TEST_F(AnimatorTest, ExitTimeLeavesAStateWhenItsClipHasPlayed) {
  Animator* animator = MakeAnimator();
  animator->Play("Jump Start", 0, 0.0f);
  EXPECT_TRUE(In(animator, "Jump Start"));  // Play switches at once
  Step(1);                                  // and the state holds its time through that frame
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  Step(29);  // 29 frames of 1/60 s on a 0.5 s clip
  EXPECT_TRUE(In(animator, "Jump Start"));
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 29.0f / 30.0f, 1e-5f);
  Step(1);
  EXPECT_TRUE(In(animator, "Air"));
  // Bools hold transitions for as long as they are set.
  animator->SetBool("OnGround", true);
  Step(1);
  EXPECT_TRUE(In(animator, "Run"));
  EXPECT_TRUE(animator->GetBool("OnGround"));
}

TEST_F(AnimatorTest, ExitTimeBelowOneOnALoopIsTestedOncePerLoop) {
  auto controller = RacerController();
  controller->layers[0].states[0].transitions = {AtExit("Run", 0.5f)};
  controller->layers[0].states[0].transitions[0].conditions = {{Mode::If, "OnGround"}};
  Animator* animator = MakeAnimator(controller);
  Step(40);  // past 0.5 of the first loop with the bool clear
  animator->SetBool("OnGround", true);
  Step(40);  // 80 frames: the first loop ended at 60, the next 0.5 comes at frame 90
  EXPECT_TRUE(In(animator, "Idle"));
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  Step(10);
  EXPECT_TRUE(In(animator, "Run"));
}

TEST_F(AnimatorTest, SpeedParameterAndAnimatorSpeedScaleTheClock) {
  Animator* animator = MakeAnimator();
  animator->Play("Run", 0, 0.0f);
  Step(1);
  animator->SetFloat("Speed", 2.0f);
  Step(15);  // a quarter second at double pace on a half-second clip
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_NEAR(info.normalizedTime, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(info.speedMultiplier, 2.0f);
  EXPECT_FLOAT_EQ(info.length, 0.25f);
  animator->SetSpeed(0.0f);
  Step(10);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, BehavioursAreToldWhenTheirStateIsEnteredAndLeft) {
  Animator* animator = MakeAnimator();
  auto* probe = animator->GetBehaviour<ProbeBehaviour>();
  ASSERT_NE(probe, nullptr);
  animator->SetTrigger("Motion");
  Step(1);
  EXPECT_TRUE(In(animator, "Motion"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"enter Motion 0"}));

  // From any state, but not into itself again.
  animator->SetTrigger("Motion");
  Step(60);
  EXPECT_EQ(probe->calls.size(), 1u);
  EXPECT_GE(probe->updates, 59);

  Step(60);  // the 2 s clip has run out: on to Run, and the state is left
  EXPECT_TRUE(In(animator, "Run"));
  EXPECT_EQ(probe->calls, (std::vector<std::string>{"enter Motion 0", "exit Motion 0"}));
  // The trigger the refused restart left set is still there, and takes the next chance.
  Step(1);
  EXPECT_TRUE(In(animator, "Motion"));
  EXPECT_EQ(probe->calls.size(), 3u);

  // Play away from the state tells it too.
  animator->Play("Idle", 0, 0.0f);
  Step(1);
  EXPECT_EQ(probe->calls,
            (std::vector<std::string>{"enter Motion 0", "exit Motion 0", "enter Motion 0", "exit Motion 0"}));
}

TEST_F(AnimatorTest, ATransitionWithADurationPlaysBothStatesThenLeavesTheSource) {
  auto controller = RacerController();
  controller->layers[0].states[0].transitions[0].duration = 0.25f;
  controller->layers[0].states[1].behaviours = {"ProbeBehaviour"};
  controller->layers[0].states[0].behaviours = {"ProbeBehaviour"};
  Animator* animator = MakeAnimator(controller);
  animator->SetTrigger("Start");
  Step(1);
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(In(animator, "Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Run"));
  Step(14);
  EXPECT_TRUE(animator->IsInTransition(0));
  Step(1);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(In(animator, "Run"));
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);
  // The run played through the blend: 15 frames of a 0.5 s clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectAlongItsOwnAxes) {
  Animator* animator = MakeAnimator();
  Transform* transform = animator->GetTransform();
  transform->SetRotation(Quaternion::Euler(0, 90, 0));  // local x is world -z
  animator->Play("Motion", 0, 0.0f);
  Step(1);
  Step(30);  // root motion off: the clip's displacement is known but nothing moves
  EXPECT_TRUE(Vector3::Approximately(transform->Position(), Vector3::zero, 1e-5f));
  EXPECT_NEAR(animator->DeltaPosition().z, -4.0f / 120.0f, 1e-5f);

  animator->SetApplyRootMotion(true);
  Step(30);  // another quarter of the 2 s clip: 1 of its 4 units
  EXPECT_TRUE(Vector3::Approximately(transform->Position(), {0, 0, -1}, 1e-4f));

  // A move handler takes over: it decides whether the object moves.
  int calls = 0;
  bool move = false;
  animator->SetAnimatorMoveHandler([&] {
    ++calls;
    if (move) animator->ApplyBuiltinRootMotion();
  });
  Step(15);
  EXPECT_EQ(calls, 15);
  EXPECT_TRUE(Vector3::Approximately(transform->Position(), {0, 0, -1}, 1e-4f));
  move = true;
  Step(15);
  EXPECT_TRUE(Vector3::Approximately(transform->Position(), {0, 0, -1.5f}, 1e-4f));
}

TEST_F(AnimatorTest, MistakesAreWarnedOnceAndChangeNothing) {
  Animator* animator = MakeAnimator();
  animator->SetBool("Missing", true);
  animator->SetBool("Missing", true);
  animator->SetFloat("OnGround", 3.0f);  // a bool set as a float
  animator->Play("Nowhere", 0, 0.0f);
  animator->Play("Nowhere", 0, 0.0f);
  EXPECT_FALSE(animator->GetBool("Missing"));
  EXPECT_FALSE(animator->GetBool("OnGround"));
  EXPECT_TRUE(In(animator, "Idle"));
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 3u);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'Missing' does not exist"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "no state 'Nowhere'"));

  Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
  bare->SetTrigger("Start");
  bare->Play("Idle");
  EXPECT_FALSE(bare->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  Step(1);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "no controller"));
}

// Names hashed once at the call site set and read the very parameters their texts do, and still name them in warnings.
TEST_F(AnimatorTest, ANameHashedOnceIsTheParameterItsTextNames) {
  static constexpr AnimatorName onGround{"OnGround"};
  static constexpr AnimatorName speed{"Speed"};
  static constexpr AnimatorName missing{"Missing"};
  static_assert(AnimatorName{"Jump Start"}.hash == -392784796);
  Animator* animator = MakeAnimator();
  animator->SetBool(onGround, true);
  EXPECT_TRUE(animator->GetBool("OnGround"));
  EXPECT_TRUE(animator->GetBool(onGround));
  animator->SetBool("OnGround", false);
  EXPECT_FALSE(animator->GetBool(onGround));
  animator->SetFloat(speed, 2.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.5f);

  animator->SetBool(missing, true);
  animator->SetFloat(onGround, 1.0f);
  EXPECT_FALSE(animator->GetBool(missing));
  EXPECT_FALSE(animator->GetBool(onGround)) << "a bool set as a float changes nothing";
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'Missing' does not exist"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'OnGround' is not a float"));
}

// Many parameters (so names share lookup slots) and a name given twice: every name reaches its own value, the first
// of a repeated name is the one set and read, and a missing name still warns.
TEST_F(AnimatorTest, EveryParameterIsFoundByItsNameAmongMany) {
  auto controller = std::make_shared<AnimatorController>();
  constexpr int kCount = 40;
  for (int i = 0; i < kCount; ++i) {
    controller->parameters.push_back({"p" + std::to_string(i), i % 2 == 0 ? Type::Float : Type::Int});
  }
  controller->parameters.push_back({"p3", Type::Float});  // a second "p3": the int before it is the one used
  controller->layers.emplace_back().states.push_back(MakeState("Idle", 1.0f, true));
  Animator* animator = MakeAnimator(controller);
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "'p3' is declared twice"));

  for (int i = 0; i < kCount; ++i) {
    const std::string name = "p" + std::to_string(i);
    ASSERT_TRUE(animator->HasParameter(name)) << name;
    if (i % 2 == 0) {
      animator->SetFloat(Animator::StringToHash(name), static_cast<float>(i));
    } else {
      animator->SetInteger(name, i);
    }
  }
  for (int i = 0; i < kCount; ++i) {
    const std::string name = "p" + std::to_string(i);
    if (i % 2 == 0) {
      EXPECT_EQ(animator->GetFloat(name), static_cast<float>(i)) << name;
    } else {
      EXPECT_EQ(animator->GetInteger(Animator::StringToHash(name)), i) << name;
    }
  }
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 0u);

  animator->SetFloat("p3", 1.5f);
  EXPECT_EQ(animator->GetInteger("p3"), 3);
  EXPECT_FALSE(animator->HasParameter("p40"));
  EXPECT_EQ(animator->GetFloat("p40"), 0.0f);
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 2u);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'p3' is not a float"));
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "'p40' does not exist"));
}

TEST_F(AnimatorTest, ReactivationResetsUnlessTheStateIsKept) {
  Animator* animator = MakeAnimator();
  animator->SetFloat("Speed", 3.0f);
  animator->Play("Run", 0, 0.5f);
  animator->GetGameObject()->SetActive(false);
  animator->GetGameObject()->SetActive(true);
  EXPECT_TRUE(In(animator, "Idle"));
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);

  animator->SetKeepStateOnDisable(true);
  animator->SetFloat("Speed", 3.0f);
  animator->Play("Run", 0, 0.5f);
  animator->GetGameObject()->SetActive(false);
  Step(10);  // an inactive animator does not move
  animator->GetGameObject()->SetActive(true);
  EXPECT_TRUE(In(animator, "Run"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 3.0f);
}

TEST_F(AnimatorTest, ADisabledAnimatorMovesOnlyWhenAdvancedByHand) {
  Animator* animator = MakeAnimator();
  animator->SetEnabled(false);
  animator->Play("Run", 0, 0.25f);
  Step(10);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator->Advance(0.1f);  // the frame after a Play holds the time
  animator->Advance(0.1f);
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.45f, 1e-5f);
}

TEST_F(AnimatorTest, ControllersReadFromJsonAreCheckedFirst) {
  auto good = AnimatorController::FromJson(R"({"name":"Door","parameters":[{"name":"Open","type":4}],
    "layers":[{"name":"Base Layer","states":[
      {"name":"Shut","length":1,"transitions":[{"destinationState":"Ajar","conditions":[{"mode":1,"parameter":"Open"}]}]},
      {"name":"Ajar","length":0.5,"loop":true}]}]})");
  ASSERT_NE(good, nullptr);
  Animator* animator = MakeAnimator(good);
  EXPECT_TRUE(In(animator, "Shut"));
  animator->SetBool("Open", true);
  Step(1);
  EXPECT_TRUE(In(animator, "Ajar"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);

  auto bad = AnimatorController::FromJson(R"({"name":"Broken","parameters":[{"name":"Speed","type":1}],
    "layers":[{"name":"Base Layer","defaultState":"Gone","states":[
      {"name":"A","transitions":[{"destinationState":"Z"},
                                 {"destinationState":"A","conditions":[{"mode":1,"parameter":"Speed"}]},
                                 {"destinationState":"A","conditions":[{"mode":3,"parameter":"Nope"}]}]}]}]})");
  EXPECT_EQ(bad, nullptr);
  for (const char* problem : {"starts in the unknown state 'Gone'", "unknown state 'Z'", "never fires",
                              "'Speed' with a condition its kind does not have", "unknown parameter 'Nope'"}) {
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, problem)) << problem;
  }
  EXPECT_EQ(AnimatorController::FromJson("{\"layers\": 3}"), nullptr);
}

}  // namespace
}  // namespace engine
