/*
 * Drives the animation and effect components in small time steps and checks the scales, angles,
 * positions, colours and pool counts they produce. The fixture boots the framework and sets the
 * time scale to zero, so whatever moves under Step does so on unscaled time. Nodes are built
 * inactive, which lets a test add and configure components before activation wakes them. The
 * pulse, rotator and pooled effect advance through Step, while the pop text, manual animator and
 * float maps are called directly with chosen times.
 */
#include "WindowsFixture.h"
#include "core/pooling/BehaviourPool.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "ui/animation/CustomLoopAnimation.h"
#include "ui/animation/FloatMap.h"
#include "ui/animation/FloatMap2.h"
#include "ui/animation/ManualAnimator.h"
#include "ui/animation/Rotator.h"
#include "ui/effects/Effect.h"
#include "ui/effects/PopText.h"
#include "ui/widgets/AsyncButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace ui_tests;
using Corvane::Core::IPromise;
using Corvane::Core::Promise;
using Corvane::Core::Ref;
using namespace Corvane::Windows;

namespace {
/// The booted framework, paused: every component here runs on real time, and the game's time scale is zero.
class AnimationAndEffectsTest : public WindowsFixture {
 protected:
  void SetUp() override {
    engine::RegisterAnimTypes(registry);
    // A failed boot leaves SetUp here and the test body is skipped, but TearDown still runs.
    ASSERT_NE(Boot(), nullptr);
    canvas = MakeCanvas("Effects", 10);
    engine::Time::SetTimeScale(0.0f);
  }
  void TearDown() override {
    // The scale is set through a static call and does not belong to the fixture's objects, so it
    // is put back by hand before the base class tears down.
    engine::Time::SetTimeScale(1.0f);
    WindowsFixture::TearDown();
  }

  /// A node, inactive until the test wakes it.
  engine::GameObject* Node(const std::string& name) {
    engine::GameObject* node = MakeNode(name, canvas, {200, 200});
    node->SetActive(false);
    return node;
  }

  engine::GameObject* canvas = nullptr;
};

TEST_F(AnimationAndEffectsTest, TheLoopPulseGrowsOverItsDurationSnapsBackAndPausesWhileItsButtonLoads) {
  engine::GameObject* node = Node("Claim");
  node->AddComponent<engine::Image>();
  node->AddComponent<engine::Button>();
  auto* pulse = node->AddComponent<CustomLoopAnimation>();
  auto* button = node->AddComponent<AsyncButton>();
  node->SetActive(true);

  // Sampled before the time moves on: the first frame shows curve(0), each later one a sixtieth more.
  float last = -1.0f;
  // Declared outside the loop so that the frame of the restart can be checked afterwards. Without
  // a restart it ends at 91 and that check fails.
  int frame = 1;
  for (; frame <= 90; ++frame) {
    Step();
    const float scale = node->GetTransform()->LocalScale().x;
    EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3::one * scale);
    // A scale below the previous one means the loop has started again. Starting last at -1 keeps
    // the first frame, which shows 0, from counting as a drop.
    if (scale < last) break;
    EXPECT_NEAR(scale, (frame - 1) / 60.0f, 1e-3f) << "frame " << frame;
    last = scale;
  }
  // Frame 60 shows 59/60, about 0.983, so the bound holds whether the drop comes on frame 61 or
  // 62.
  EXPECT_GT(last, 0.98f);
  EXPECT_NEAR(frame, 62, 1) << "one real second later the loop starts again";
  EXPECT_LT(node->GetTransform()->LocalScale().x, 0.02f);

  // Left unresolved, so the button stays loading from the click until Resolve is called below.
  Ref<Promise<>> claim = Promise<>::Create();
  button->Init([&] { return Ref<IPromise<>>(claim); });
  Step(20);
  button->OnClick();
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3::one);
  EXPECT_FALSE(pulse->Enabled());
  // Ten frames while loading show that the full scale holds and is not just set once and then
  // overwritten.
  Step(10);
  EXPECT_EQ(node->GetTransform()->LocalScale(), engine::Vector3::one);
  // Read just before the promise resolves. The next frame must add one sixtieth to it, without the
  // ten frames spent paused.
  const float pausedAt = pulse->Time();
  claim->Resolve();
  EXPECT_TRUE(pulse->Enabled());
  Step();
  EXPECT_NEAR(pulse->Time(), pausedAt + 1.0f / 60.0f, 1e-5f) << "it goes on from where it stopped";

  // The pulse also comes back when the button is enabled again after it was paused.
  pulse->Pause();
  button->SetEnabled(false);
  button->SetEnabled(true);
  EXPECT_TRUE(pulse->Enabled());
}

TEST_F(AnimationAndEffectsTest, TheRotatorTurnsOncePerRealSecond) {
  engine::GameObject* node = Node("Spinner");
  node->AddComponent<Rotator>();
  node->SetActive(true);
  // Fifteen frames are a quarter of a second, hence 90 degrees. The 45 after them complete the
  // turn.
  Step(15);
  EXPECT_NEAR(node->GetTransform()->LocalEulerAngles().z, 90.0f, 0.05f);
  Step(45);
  const float z = node->GetTransform()->LocalEulerAngles().z;
  // After a full turn the angle may read just above 0 or just below 360, so the shorter way round
  // is measured: 359.98 counts as 0.02.
  EXPECT_NEAR(std::fmin(z, 360.0f - z), 0.0f, 0.05f);
}

TEST_F(AnimationAndEffectsTest, AnEffectGrowsItsPoolWhenMorePlayThanItHoldsAndTakesInstancesBackInRealTime) {
  engine::GameObject* node = Node("Hits");
  auto* effect = node->AddComponent<Effect>();  // never woken: Play prepares the pool itself
  effect->SetFx(engine::Resources::LoadChecked<engine::Template>("Effects/Sparks"));
  effect->Play({0.0f, 2.0f, 0.0f});
  // Passing true includes inactive objects, without which the four idle instances would not be
  // counted.
  const auto warmed = node->GetComponentsInChildren<engine::ParticleSystem>(true);
  ASSERT_EQ(warmed.size(), 5u) << "warmed up with its capacity";
  EXPECT_EQ(std::count_if(warmed.begin(), warmed.end(),
                          [](engine::ParticleSystem* system) { return system->GetGameObject()->ActiveSelf(); }),
            1);
  // Four of these five plays use up the instances made ahead, and the fifth forces a new one. The
  // x of each play equals i, so the last instance can be recognised by its position.
  for (int i = 1; i < 6; ++i) effect->Play({static_cast<float>(i), 2.0f, 0.0f});

  auto* pool = effect->Pool();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ActiveCount(), 6u);
  EXPECT_EQ(pool->FreeCount(), 0u);
  const auto systems = node->GetComponentsInChildren<engine::ParticleSystem>(true);
  ASSERT_EQ(systems.size(), 6u) << "five made ahead, a sixth when all five played";
  for (engine::ParticleSystem* system : systems) {
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->GetTransform()->Parent(), node->GetTransform());
  }
  // The sixth instance was created last and so comes last under the node. It belongs to the play
  // with i = 5.
  EXPECT_EQ(systems.back()->GetTransform()->Position(), engine::Vector3(5, 2, 0));

  // 55 frames are about 0.92 seconds, still short of the return. Ten more make about 1.08, just
  // past it.
  Step(55);
  EXPECT_EQ(pool->ActiveCount(), 6u);
  Step(10);  // one real second after the plays
  EXPECT_EQ(pool->ActiveCount(), 0u);
  EXPECT_EQ(pool->FreeCount(), 6u);
  EXPECT_TRUE(systems.front()->GetGameObject()->ActiveSelf()) << "an instance finishes its particles in place";

  effect->Play({9, 9, 9});
  EXPECT_EQ(node->GetComponentsInChildren<engine::ParticleSystem>(true).size(), 6u) << "a free instance is reused";
}

TEST_F(AnimationAndEffectsTest, APopTextFliesUpAlongItsCurveAndStopsOnceItsTimeHasRunOut) {
  // The factory sets text, curves, gradient and speed before handing the object over, so what
  // comes out of Take only needs Init and Show.
  Corvane::Core::Pooling::BehaviourPool<PopText> pool([this] {
    engine::GameObject* node = Node("Pop");
    auto* pop = node->AddComponent<PopText>();
    pop->SetText(node->AddComponent<engine::Text>());
    // The curve overshoots to 2, the flight is capped at `speed`.
    pop->SetCurves(engine::AnimationCurve::Linear(0, 0, 1, 2), engine::AnimationCurve::Linear(0, 1, 1, 3));
    engine::Gradient fade;
    // The first list holds colours and the second alphas, each paired with its time. Alpha falls
    // from 1 to 0, which is why the label ends up transparent.
    fade.SetKeys({{engine::Color::white, 0}, {engine::Color::red, 1}}, {{1, 0}, {0, 1}});
    pop->SetGradient(fade);
    pop->SetSpeed(4.0f);
    return pop;
  });
  PopText* pop = pool.Take();
  pop->Init(&pool);
  pop->Show("+25", {1, 2, 3}, engine::Quaternion::identity);
  auto* label = pop->GetGameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(label->GetText(), "+25");
  EXPECT_EQ(pop->GetTransform()->Position(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(pop->GetTransform()->LocalScale(), engine::Vector3::one);

  struct Frame {
    float delta;
    float y;
    float scale;
  };
  // The deltas add up to times of 0.25, 0.5, 0.75 and 1.25. Height is 2 + 4 * min(2t, 1) and scale
  // is 1 + 2t, with t held at 1. At 0.75 the curve gives 1.5, which is capped to 1, so y is 6
  // while the scale still grows to 2.5.
  const std::vector<Frame> frames = {
      {0.25f, 2 + 4 * 0.5f, 1.5f},  // a quarter of the flight: the curve is at 0.5
      {0.25f, 2 + 4 * 1.0f, 2.0f},  // the curve reaches 1: the full height
      {0.25f, 2 + 4 * 1.0f, 2.5f},  // the curve at 1.5: no higher
      {0.5f, 2 + 4 * 1.0f, 3.0f},   // the step past the end is still drawn, at the curves' ends
  };
  for (const Frame& frame : frames) {
    pop->Process(frame.delta);
    EXPECT_FLOAT_EQ(pop->GetTransform()->Position().y, frame.y);
    EXPECT_FLOAT_EQ(pop->GetTransform()->Position().x, 1.0f);
    EXPECT_FLOAT_EQ(pop->GetTransform()->LocalScale().x, frame.scale);
  }
  EXPECT_LT(label->GetColor().a, 0.01f);
  // Moved to the origin so that a further write would show: another drawn step would put y back at
  // 6.
  pop->GetTransform()->SetPosition({0, 0, 0});
  pop->Process(0.5f);
  EXPECT_EQ(pop->GetTransform()->Position(), engine::Vector3(0, 0, 0)) << "its time has run out: nothing moves";
  EXPECT_TRUE(pop->GetGameObject()->ActiveSelf()) << "the owner returns it, never the text itself";

  pool.ReturnAll();
  EXPECT_FALSE(pop->GetGameObject()->ActiveSelf());
  EXPECT_EQ(pool.FreeCount(), 1u);
  // The same pointer shows that the pool handed back the returned object and did not call the
  // factory again.
  EXPECT_EQ(pool.Take(), pop);
}

TEST_F(AnimationAndEffectsTest, TheManualAnimatorShowsAStatesEndJustShortOfIt) {
  struct Case {
    float time;
    float normalized;
  };
  // Negative times become 0, and a time of 1 is pulled back to 0.999. The value one float step
  // above 1 is treated the same, so the match has a tolerance. 1.5 passes through unchanged.
  const Case cases[] = {{-0.5f, 0.0f},  {0.0f, 0.0f},           {0.5f, 0.5f},
                        {1.0f, 0.999f}, {1.0f + 1e-7f, 0.999f}, {1.5f, 1.5f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ManualAnimator::Normalize(c.time), c.normalized) << c.time;

  engine::GameObject* node = Node("Door");
  auto* animator = node->AddComponent<engine::Animator>();
  animator->SetController(engine::AnimatorController::FromJson(R"({"name":"Door","layers":[{"name":"Base Layer",
      "states":[{"name":"Shut","length":1},{"name":"Open","length":2}]}]})"));
  auto* manual = node->AddComponent<ManualAnimator>();
  // The two lists run in parallel, and the index form of Evaluate counts along them: 0 is Shut and
  // 1 is Open.
  manual->SetStates({"Shut", "Open"}, {engine::Animator::StringToHash("Shut"), engine::Animator::StringToHash("Open")});
  node->SetActive(true);
  // This switches the animator component off, so frames no longer advance it. Evaluate still has
  // to place it in a state, as the calls below check.
  manual->SetIsAnimating(false);
  EXPECT_FALSE(animator->Enabled());

  manual->Evaluate(1.0f, std::string("Open"));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.999f);
  // Choosing the state by index puts a time of 1 at 0.99, where choosing it by name gave 0.999.
  manual->Evaluate(1.0f, std::int32_t{0});
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Shut"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.99f);
  manual->Evaluate(0.25f, std::int32_t{1});
  Step(30);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f) << "frozen: only Evaluate moves it";
  // With two states, 2 is the first index past the end. It throws and is not clamped to the last
  // state.
  EXPECT_THROW(manual->Evaluate(0.5f, std::int32_t{2}), std::out_of_range);
}

TEST(FloatMapTest, OneMapClampsAndTheOtherExtrapolates) {
  const FloatMap map{2.0f, 4.0f};
  const FloatMap2 remap{0.0f, 1.0f, 10.0f, 20.0f};
  struct Case {
    float t;
    float mapped;
    float remapped;
  };
  // The first map holds t within 0 to 1, so -1 gives 2 and 2 gives 4. The second carries its line
  // on past both ends: t = 2 gives 10 + 2 * 10 = 30, and t = -1 gives 0.
  const Case cases[] = {{-1.0f, 2.0f, 0.0f}, {0.5f, 3.0f, 15.0f}, {2.0f, 4.0f, 30.0f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(map.Evaluate(c.t), c.mapped) << c.t;
    EXPECT_FLOAT_EQ(remap.Evaluate(c.t), c.remapped) << c.t;
  }
}
}  // namespace
