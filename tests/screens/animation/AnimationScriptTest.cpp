#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "screens/animation/AnimationScript.h"
#include "support/EngineFixture.h"

namespace ToolScripts {
namespace {

using engine::Vector3;

constexpr float frame = 1.0f / 60.0f;

// Frames of 1/60 s: a record at speed 1 crosses a whole pass in 60 frames.
class AnimationScriptTest : public testing_support::EngineFixture {
 protected:
  /// A script on its own object that moves `target` (the script's object when null) along x from 0 to 10.
  AnimationScript* MakeScript(LoopType loop, float speed, engine::GameObject* target = nullptr) {
    engine::GameObject* object = engine::GameObject::Create("Animated");
    auto* script = object->AddComponent<AnimationScript>();
    script->loopType = loop;
    script->speedFactor = speed;
    AnimationData record;
    record.transform = (target != nullptr ? target : object)->GetTransform();
    record.startValue = {0, 0, 0};
    record.destValue = {10, 0, 0};
    script->animations.push_back(record);
    return script;
  }

  static float X(const AnimationScript* script, std::size_t record = 0) {
    return script->animations[record].transform->LocalPosition().x;
  }

  /// Steps one frame at a time and returns the record's x after each frame.
  std::vector<float> Trace(const AnimationScript* script, int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      Step();
      xs.push_back(X(script));
    }
    return xs;
  }
};

TEST_F(AnimationScriptTest, DelaysAndPassesLastInUnitsOfTheSpeedFactor) {
  AnimationScript* script = MakeScript(LoopType::Once, 5.0f);
  script->animations[0].delayOnStart = 0.7f;
  int startedFrame = 0;
  int finishedFrame = 0;
  int frameNumber = 0;
  script->animations[0].onAnimationStarted = [&] { startedFrame = frameNumber; };
  script->animations[0].onAnimationFinished = [&] {
    if (finishedFrame == 0) finishedFrame = frameNumber;
  };
  for (frameNumber = 1; frameNumber <= 40; ++frameNumber) Step();

  // The delay of 0.7 at speed 5 is 0.14 s; the frame that ends it starts the pass.
  EXPECT_GE(startedFrame * frame, 0.14f);
  EXPECT_LE(startedFrame * frame, 0.14f + 2 * frame);
  // The pass: 1 / 5 s, 12 frames, or 13 when twelve float steps of 1/12 stop a hair short of 1.
  EXPECT_NEAR((finishedFrame - startedFrame) * frame, 0.2f, frame + 1e-6f);
  EXPECT_FLOAT_EQ(X(script), 10.0f);
}

TEST_F(AnimationScriptTest, PingPongGoesHoldsReturnsAndWaitsAgain) {
  AnimationScript* script = MakeScript(LoopType::PingPong, 1.0f);
  script->animations[0].delayOnStart = 0.5f;
  script->animations[0].delayOnFinish = 1.0f;
  const std::vector<float> xs = Trace(script, 5 * 60);
  // The frames at which each phase begins: first move, arrival at the end, leaving it, back at the start, moving again.
  auto find = [&](std::size_t from, auto test) {
    std::size_t i = from;
    while (i < xs.size() && !test(xs[i])) ++i;
    return static_cast<int>(i);
  };
  const int moves = find(0, [](float x) { return x > 0.0f; });
  const int arrives = find(moves, [](float x) { return x == 10.0f; });
  const int leaves = find(arrives, [](float x) { return x < 10.0f; });
  const int returns = find(leaves, [](float x) { return x == 0.0f; });
  const int movesAgain = find(returns, [](float x) { return x > 0.0f; });
  // In seconds, each within the frames a turn, the end of a delay and float rounding take (one each).
  constexpr float slack = 3.0f * frame + 1e-4f;
  EXPECT_NEAR(moves * frame, 0.5f, slack) << "waits for the start delay";
  EXPECT_NEAR((arrives - moves) * frame, 1.0f, slack) << "forward in 1 s";
  EXPECT_NEAR((leaves - arrives) * frame, 1.0f, slack) << "holds at the end for the finish delay";
  EXPECT_NEAR((returns - leaves) * frame, 1.0f, slack) << "back in 1 s";
  EXPECT_NEAR((movesAgain - returns) * frame, 0.5f, slack) << "waits for the start delay again";
}

TEST_F(AnimationScriptTest, OnceStaysAtTheEndUntilAReset) {
  AnimationScript* script = MakeScript(LoopType::Once, 2.0f);
  // The curve starts at 0.2: the value of time 0 is 2, not the start value.
  script->animationCurve = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
  int finishes = 0;
  script->animations[0].onAnimationFinished = [&] { ++finishes; };
  Step(60);
  EXPECT_FLOAT_EQ(X(script), 10.0f);
  const int finishesAtEnd = finishes;
  Step(5);
  EXPECT_FLOAT_EQ(X(script), 10.0f);
  EXPECT_EQ(finishes, finishesAtEnd + 5) << "the end is reached again on every step";

  script->ResetAnimation();
  EXPECT_FLOAT_EQ(X(script), 2.0f);
  Step(5);
  EXPECT_FLOAT_EQ(X(script), 2.0f) << "a reset script stays stopped";
  script->StartAnimation();
  Step(60);
  EXPECT_FLOAT_EQ(X(script), 10.0f);
}

TEST_F(AnimationScriptTest, AStepCallbackRunsOncePerPassWithTheRecordsIndex) {
  AnimationScript* script = MakeScript(LoopType::Loop, 1.0f);
  AnimationData second = script->animations[0];
  second.transform = engine::GameObject::Create("Second")->GetTransform();
  second.timeOffset = 0.25f;
  script->animations.push_back(second);
  std::vector<int> calls;
  script->OnAnimationStep(0.5f, [&](int index) {
    calls.push_back(index);
    const float time = script->animations[static_cast<std::size_t>(index)].AnimTime();
    EXPECT_GE(time, 0.5f);
    EXPECT_LT(time, 0.5f + frame);
  });
  Step(3 * 62);  // three passes of 60 frames, each with a frame to start and one to loop
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 0), 3);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), 1), 3);
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), 1) << "the record that starts at 0.25 crosses 0.5 first";
}

TEST_F(AnimationScriptTest, AnIncrementalLoopGoesOnFromWhereTheLastRoundEnded) {
  AnimationScript* script = MakeScript(LoopType::Loop, 1.0f);
  AnimationData& spin = script->animations[0];
  spin.animationType = AnimationType::Rotate;
  spin.startValue = {0, 0, 0};
  spin.destValue = {0, 270, 0};
  spin.incremental = true;
  std::vector<float> starts;
  spin.onAnimationStarted = [&] { starts.push_back(script->animations[0].CurrentValue().y); };
  Step(3 * 62);
  ASSERT_GE(starts.size(), 3u);
  EXPECT_FLOAT_EQ(starts[0], 0.0f);
  EXPECT_FLOAT_EQ(starts[1], 270.0f);
  EXPECT_FLOAT_EQ(starts[2], 180.0f) << "540 taken modulo 360";
}

TEST_F(AnimationScriptTest, ValuesAsDeltasStartFromWhereTheObjectIs) {
  AnimationScript* script = MakeScript(LoopType::Once, 1.0f);
  script->GetGameObject()->GetTransform()->SetLocalPosition({1, 2, 3});
  script->animations[0].destValue = {0, 5, 0};
  script->animations[0].useDestValueAsDelta = true;
  Step(62);
  EXPECT_EQ(script->GetGameObject()->GetTransform()->LocalPosition(), Vector3(1, 7, 3));
}

TEST_F(AnimationScriptTest, WorldScaleGrowsFromNothingUnderAnyParent) {
  struct Case {
    Vector3 parentScale;
    Vector3 expectedLocal;
  };
  const Case cases[] = {
      {{2, 2, 2}, {2, 2, 2}},
      {{1, 4, 0.5f}, {4, 1, 8}},
      {{0, 1, 1}, {0, 4, 4}},  // an axis the parent squashes keeps its local scale
  };
  for (const Case& c : cases) {
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    parent->GetTransform()->SetLocalScale(c.parentScale);
    engine::GameObject* title = engine::GameObject::Create("Title", parent->GetTransform());
    title->GetTransform()->SetLocalScale({0, 0, 0});
    AnimationScript* script = MakeScript(LoopType::Once, 1.0f, title);
    AnimationData& grow = script->animations[0];
    grow.animationType = AnimationType::Scale;
    grow.localSpace = false;
    grow.startValue = {0, 0, 0};
    grow.destValue = {4, 4, 4};
    Step();
    const Vector3 first = title->GetTransform()->LocalScale();
    EXPECT_TRUE(std::isfinite(first.x) && std::isfinite(first.y) && std::isfinite(first.z));
    Step(61);
    const Vector3 local = title->GetTransform()->LocalScale();
    EXPECT_TRUE(Vector3::Approximately(local, c.expectedLocal))
        << "parent " << c.parentScale.x << "," << c.parentScale.y << "," << c.parentScale.z << ": " << local.x << ","
        << local.y << "," << local.z;
    engine::Object::DestroyImmediate(parent);
    engine::Object::DestroyImmediate(script->GetGameObject());
  }
}

TEST_F(AnimationScriptTest, ARestartPlaysFromTheStartForwards) {
  // A screen that shows again restarts its animation: reset, then start.
  AnimationScript* script = MakeScript(LoopType::PingPong, 1.0f);
  int finishes = 0;
  script->animations[0].onAnimationFinished = [&] { ++finishes; };
  Step(61 + 30);  // forward, then half-way back
  ASSERT_NEAR(X(script), 5.0f, 0.5f);
  ASSERT_EQ(finishes, 1);

  script->ResetAnimation();
  script->StartAnimation();
  EXPECT_FLOAT_EQ(X(script), 0.0f);
  Step(31);
  EXPECT_NEAR(X(script), 5.0f, 0.5f) << "forwards at once, with no turn at the start";
  EXPECT_EQ(finishes, 1);
}

TEST_F(AnimationScriptTest, PhysicsTimingMovesThroughAKinematicBody) {
  AnimationScript* script = MakeScript(LoopType::Once, 1.0f);
  script->animatePhysics = true;
  Step();
  auto* body = script->GetGameObject()->GetComponent<engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->IsKinematic());
  EXPECT_FALSE(body->UseGravity());
  Step(90);
  EXPECT_NEAR(script->GetGameObject()->GetTransform()->Position().x, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace ToolScripts
