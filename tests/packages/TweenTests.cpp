/*
 * Runs tweens frame by frame at 60 frames a second and checks the values they write, the callbacks
 * they fire and when their handles die. The tests cover single tweens with delays, loops, killing,
 * pausing and time scale, then sequences, and then fades and colour changes on canvas components.
 * Values are expected at exact frame counts, so a change in when a tween starts or takes its first
 * step shows up as a failure. A separate test checks the easing equations alone, without the
 * engine fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "packages/tween/Easing.h"
#include "packages/tween/Tweens.h"
#include "support/EngineFixture.h"

namespace packages::tween {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

class TweenTest : public testing_support::EngineFixture {
 protected:
  Transform* MakeTransform(const Vector3& at = Vector3::zero) {
    Transform* transform = GameObject::Create("Tweened")->GetTransform();
    transform->SetPosition(at);
    return transform;
  }
};

TEST_F(TweenTest, AOneSecondMoveEndsOnTheSixtiethFrame) {
  Transform* transform = MakeTransform();
  int completions = 0;
  // The easing is set to linear because the default curve would not be at 6 after half the time.
  Tween tween = Tweens::Move(transform, {12, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });

  Step(30);
  EXPECT_FLOAT_EQ(transform->Position().x, 6.0f);
  // Frame 59 must still fall short, so that the next check proves the move ends on frame 60 and
  // not one frame early.
  Step(29);
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_LT(transform->Position().x, 12.0f);
  Step(1);
  EXPECT_FLOAT_EQ(transform->Position().x, 12.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());  // killed on completion
  // Frames after the end must not fire the completion again.
  Step(10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsReadAfterTheDelay) {
  Transform* transform = MakeTransform();
  Tween tween = Tweens::Move(transform, {10, 0, 0}, 1.0f).SetDelay(0.5f);
  Step(15);
  // Had the start been read when the tween was made, this new position would be overwritten by a
  // path from 0 to 10.
  transform->SetPosition({4, 0, 0});  // moved while the tween still waits
  Step(15);                           // the delay has just run out
  EXPECT_FLOAT_EQ(transform->Position().x, 4.0f);
  Step(30);  // half way: OutQuad gives 0.75 of the change
  // The change is 6, from 4 to 10, so half the time gives 4 + 4.5 = 8.5.
  EXPECT_NEAR(transform->Position().x, 4.0f + 6.0f * 0.75f, 1e-4f);
  Step(30);
  EXPECT_FLOAT_EQ(transform->Position().x, 10.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, LoopsRestartBounceOrAccumulate) {
  struct Case {
    LoopType type;
    // Values after 0.25, 0.5, 0.75 and 1.5 seconds of a 0.5 s linear tween from 0 to 1 looping three times.
    float expected[4];
  };
  // After three loops, Yoyo ends at 1 because its third loop runs forward again, while Incremental
  // starts each loop where the last one ended and so reaches 3.
  const Case cases[] = {
      {LoopType::Restart, {0.5f, 0.0f, 0.5f, 1.0f}},
      {LoopType::Yoyo, {0.5f, 1.0f, 0.5f, 1.0f}},
      {LoopType::Incremental, {0.5f, 1.0f, 1.5f, 3.0f}},
  };
  for (const Case& c : cases) {
    float value = 0.0f;
    int steps = 0;
    int completions = 0;
    // The lambdas hold this pass's locals by reference, so the tween has to be over before the
    // pass ends; the 90 frames stepped below cover all three loops.
    Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                      .SetEase(Ease::Linear)
                      .SetLoops(3, c.type)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { ++completions; });
    const int frames[] = {15, 15, 15, 45};
    for (int i = 0; i < 4; ++i) {
      Step(frames[i]);
      if (i == 1 && c.type == LoopType::Restart) {
        // Exactly on a loop boundary a restarting tween shows the next loop's start.
        EXPECT_NEAR(value, c.expected[i], 1e-5f) << "restart at a boundary";
      } else {
        EXPECT_NEAR(value, c.expected[i], 1e-5f) << static_cast<int>(c.type) << " step " << i;
      }
    }
    // The last loop counts as a step as well, so three loops report three steps along with the one
    // completion.
    EXPECT_EQ(steps, 3) << static_cast<int>(c.type);
    EXPECT_EQ(completions, 1) << static_cast<int>(c.type);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TweenTest, KillStopsATweenAndCanCompleteItFirst) {
  float value = 0.0f;
  int completions = 0;
  int kills = 0;
  // A loop count of -1 repeats without end, so the completion callback has no moment to fire and
  // only a kill can stop the tween.
  Tween forever = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                      .SetLoops(-1)
                      .OnComplete([&] { ++completions; })
                      .OnKill([&] { ++kills; });
  Step(90);
  EXPECT_TRUE(forever.IsPlaying());
  // 90 frames are 1.5 seconds: one loop finished and the second half done.
  EXPECT_EQ(forever.CompletedLoops(), 1);
  float before = value;
  // A plain kill leaves the value where it was and reports the kill but no completion.
  forever.Kill();
  Step(10);
  EXPECT_FLOAT_EQ(value, before);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(kills, 1);
  forever.Kill();  // a second kill, and setters on a dead handle, do nothing
  forever.SetEase(Ease::InBack).OnComplete([&] { ++completions; });
  EXPECT_EQ(kills, 1);

  float other = 0.0f;
  Tween once =
      Tweens::To([&] { return other; }, [&](float v) { other = v; }, 5.0f, 2.0f).OnComplete([&] { ++completions; });
  Step(1);
  // Killing with true first jumps to the end value and fires the completion, although only one
  // frame of two seconds has run. The count of 1 also shows that the callback set on the dead
  // handle above was not kept.
  once.Kill(true);
  EXPECT_FLOAT_EQ(other, 5.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweensDieWithTheirTargetAndAreKilledThroughIt) {
  Transform* doomed = MakeTransform();
  Tween move = Tweens::Move(doomed, {5, 5, 5}, 1.0f);
  Step(10);
  engine::Object::Destroy(doomed->GetGameObject());
  Step(2);
  // Only 12 of the move's 60 frames have passed, so it can have ended only through its target's
  // destruction.
  EXPECT_FALSE(move.IsActive());

  Transform* kept = MakeTransform();
  Tween scale = Tweens::Scale(kept, 3.0f, 1.0f);
  Tween turn = Tweens::Rotate(kept, {0, 0, 90}, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(kept->GetGameObject()));
  // The tweens were made on the transform but are found through its game object; the result is the
  // number killed. The last check asks through the transform instead.
  EXPECT_EQ(Tweens::Kill(kept->GetGameObject()), 2);
  EXPECT_FALSE(scale.IsActive());
  EXPECT_FALSE(turn.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(kept));
}

TEST_F(TweenTest, ScaledTweensStopWithTimeAndUnscaledOnesDoNot) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  // This one runs on unscaled time through SetUpdate(true), so it covers 30 of its 60 frames while
  // the scale is zero.
  Tweens::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  engine::Time::SetTimeScale(0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  // The time scale is set through a static call rather than on a tween, so it is put back before
  // the test ends.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(TweenTest, PauseHoldsTheTweenWhereItIs) {
  float value = 0.0f;
  Tween tween = Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Step(15);
  tween.Pause();
  Step(30);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  // The 30 paused frames do not count, so the remaining 0.75 seconds need exactly 45 more.
  Step(45);
  EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, ASequencePlaysItsStepsInTurnAndReportsTheEnd) {
  // A hold of one second, then a 0.7 s move 30 units forward; both targets are taken when the sequence is made.
  Transform* camera = MakeTransform({0, 5, -60});
  Vector3 start = camera->Position();
  std::vector<std::string> events;
  Sequence sequence = Tweens::CreateSequence();
  // A move to where the camera already stands serves as the hold. The callback is inserted at an
  // absolute time, so it does not push the appended steps back or add to the 1.7 seconds.
  sequence.Append(Tweens::Move(camera, start, 1.0f))
      .Append(Tweens::Move(camera, start + Vector3(0, 0, 30), 0.7f).OnStart([&] { events.push_back("move"); }))
      .InsertCallback(0.5f, [&] { events.push_back("half a second"); });
  sequence.OnComplete([&] { events.push_back("done"); });
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.7f);

  Step(59);
  EXPECT_EQ(camera->Position(), start);
  EXPECT_EQ(events, (std::vector<std::string>{"half a second"}));
  Step(1);  // one second: the move starts, from where the hold left the camera
  EXPECT_EQ(camera->Position(), start);
  EXPECT_EQ(events.size(), 2u);
  // Frame 101, one short of the end: the camera is still on its way to z = -30 and the end has not
  // been reported.
  Step(41);
  EXPECT_LT(camera->Position().z, -30.0f);
  EXPECT_EQ(events.size(), 2u);
  Step(1);  // frame 102 = 1.7 s
  EXPECT_EQ(camera->Position(), start + Vector3(0, 0, 30));
  EXPECT_EQ(events, (std::vector<std::string>{"half a second", "move", "done"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, JoinedTweensPlayTogetherAndNestedOnesAreRefusedTwice) {
  float a = 0.0f;
  float b = 0.0f;
  Tween first = Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  Tween second = Tweens::To([&] { return b; }, [&](float v) { b = v; }, 2.0f, 0.5f).SetEase(Ease::Linear);
  Sequence sequence = Tweens::CreateSequence();
  // Join starts the second tween together with the first, at 0.5 seconds. The sequence lasts until
  // the longer one ends, 0.5 + 1.0.
  sequence.AppendInterval(0.5f).Append(first).Join(second);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.5f);
  Sequence other = Tweens::CreateSequence();
  other.Append(first);  // already nested: refused with a warning
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Warning, "not added to a sequence"));
  // The refused tween adds no time to this sequence, and the checks below show that it still plays
  // in the first one.
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);

  Step(45);  // 0.75 s: both started 0.25 s ago
  EXPECT_NEAR(a, 0.25f, 1e-5f);
  // A quarter of a second is half of this tween's duration, so it is half way to 2, while the
  // other has covered a quarter of its way to 1.
  EXPECT_NEAR(b, 1.0f, 1e-5f);
  Step(45);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 2.0f);
}

TEST_F(TweenTest, FadesWorkOnImagesAndGroupsAndEndWithTheirCallbacks) {
  // A loading panel: its background and its text fade out over 0.3 s, and the panel goes when the text is done.
  GameObject* panel = GameObject::Create("Loading");
  engine::Image* background = panel->AddComponent<engine::Image>();
  background->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  engine::CanvasGroup* text = GameObject::Create("Text", panel->GetTransform())->AddComponent<engine::CanvasGroup>();
  // The reference turns false once the object is destroyed, which the raw pointer could not tell.
  engine::ObjectRef<GameObject> panelRef(panel);
  Tweens::Fade(background, 0.0f, 0.3f);
  Tweens::Fade(text, 0.0f, 0.3f).OnComplete([panel] { engine::Object::Destroy(panel); });

  Step(9);
  EXPECT_NEAR(background->GetColor().a, 0.25f, 1e-4f);  // OutQuad at half time
  EXPECT_FLOAT_EQ(background->GetColor().r, 0.2f);      // only the alpha moves
  EXPECT_NEAR(text->Alpha(), 0.25f, 1e-4f);
  // Frame 17 of 18: the panel must last until the text's fade has finished.
  Step(8);
  EXPECT_TRUE(panelRef);
  Step(1);  // 0.3 s: both faded out, and the panel is gone at the end of the frame
  EXPECT_FALSE(panelRef);

  engine::CanvasGroup* group = GameObject::Create("Group")->AddComponent<engine::CanvasGroup>();
  Tweens::Fade(group, 0.5f, 0.3f);
  Step(18);
  EXPECT_FLOAT_EQ(group->Alpha(), 0.5f);

  engine::Image* tinted = GameObject::Create("Tint")->AddComponent<engine::Image>();
  Tweens::ToColor(tinted, engine::Color::red, 0.5f).SetEase(Ease::Linear);
  Step(15);
  // The image starts out white, so half way to red its green and blue have dropped to 0.5 and its
  // red is unchanged.
  EXPECT_TRUE(engine::Color::Approximately(tinted->GetColor(), {1.0f, 0.5f, 0.5f, 1.0f}, 1e-4f));
}

TEST(EasingTest, EquationsStartAtZeroEndAtOneAndMatchKnownValues) {
  // The loop walks the numeric values from Linear to InOutBounce, so an easing placed outside that
  // range would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    EXPECT_NEAR(Easing::Evaluate(ease, 0.0f), 0.0f, 1e-5f) << e;
    EXPECT_NEAR(Easing::Evaluate(ease, 1.0f), 1.0f, 1e-5f) << e;
  }
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  // An unset easing gives the same value as OutQuad, which is the default the tweens above rely
  // on.
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Unset, 0.5f), 0.75f);
  // In the first half the curve is 4t³, and 4 × 0.25³ is 0.0625.
  EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InOutCubic, 0.25f), 0.0625f);
  EXPECT_NEAR(Easing::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
  EXPECT_NEAR(Easing::Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);   // backs up before moving on
  EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots before settling
}

}  // namespace
}  // namespace packages::tween
