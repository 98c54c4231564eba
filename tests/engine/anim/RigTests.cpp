/*
 * Tests the path from key frames to moving joints: a clip is sampled into a joint pose, poses are
 * blended, the animator picks the clips and their weights, and the rig lays the result over the
 * joints' rest pose. Swing builds the clips and PitchOf reads the angle back, so a number of
 * degrees tells which clip or mix is showing. RigTest wires the chain together; its tests change a
 * parameter, a trigger or the controller, step the engine, and read the arm.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Pose.h"
#include "engine/anim/Rig.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

/// A clip turning `joint` about x through the given (time, degrees) keys.
std::shared_ptr<AnimationClip> Swing(std::string name, bool loop, std::vector<std::pair<float, float>> keys,
                                     std::string joint = "Arm") {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  clip->loop = loop;
  JointTrack track;
  track.joint = std::move(joint);
  // The y offset follows the angle as degrees / 100, so one expected number checks both rotation
  // and offset: 60 degrees goes with 0.6.
  for (auto [time, degrees] : keys) track.keys.push_back({time, {degrees, 0.0f, 0.0f}, {0.0f, degrees / 100.0f, 0.0f}});
  clip->tracks.push_back(std::move(track));
  return clip;
}

/// The angle about x of a pose, in degrees (negative for a turn the other way).
float PitchOf(const Quaternion& rotation) {
  // Euler angles may come back in 0 to 360, so -80 can be read as 280; a value above 180 is
  // brought back by a full turn.
  const float x = rotation.EulerAngles().x;
  return x > 180.0f ? x - 360.0f : x;
}

TEST(AnimationClipTest, SamplesPassThroughTheKeysAndWrapOrHoldAtTheEnds) {
  // The looping clip has no key at 1: past 0.5 it heads for its first key again, taken at 1.0, so
  // 0.75 lies halfway between 60 and 0 and gives 30.
  const auto loop = Swing("Loop", true, {{0.0f, 0.0f}, {0.5f, 60.0f}});
  const auto once = Swing("Once", false, {{0.2f, 10.0f}, {0.6f, 50.0f}});
  struct Case {
    const AnimationClip* clip;
    float time;
    float degrees;
  };
  const Case cases[] = {
      {loop.get(), 0.0f, 0.0f},   {loop.get(), 0.5f, 60.0f},  {loop.get(), 1.0f, 0.0f},  // one pass wraps to its start
      {loop.get(), 2.5f, 60.0f},  {loop.get(), -0.5f, 60.0f},                            // whole passes drop out
      {loop.get(), 0.25f, 30.0f}, {loop.get(), 0.75f, 30.0f},  // the way back runs through the seam
      {once.get(), 0.0f, 10.0f},  {once.get(), 0.2f, 10.0f},  {once.get(), 0.4f, 30.0f},  // held before the first key
      {once.get(), 0.6f, 50.0f},  {once.get(), 3.0f, 50.0f},                              // and after the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip->name + " at " + std::to_string(c.time));
    const JointPose pose = c.clip->SampleTrack(0, c.time);
    EXPECT_NEAR(PitchOf(pose.rotation), c.degrees, 0.05f);
    EXPECT_NEAR(pose.offset.y, c.degrees / 100.0f, 1e-4f);
  }
  EXPECT_EQ(loop->SampleTrack(7, 0.5f).rotation, Quaternion::identity);  // no such track: rest
}

TEST(AnimationClipTest, TheSplineIsSmoothAcrossAKeyOfALoop) {
  // Three keys of a run-like swing: the slope just before and just after the middle key agree.
  const auto clip = Swing("Run", true, {{0.0f, -40.0f}, {0.25f, 0.0f}, {0.5f, 40.0f}, {0.75f, 0.0f}});
  // Equal steps of 0.01 on both sides make the differences comparable as slopes. The check above
  // zero rules out a curve that flattens at the key, where both differences would also agree.
  const float before = PitchOf(clip->SampleTrack(0, 0.25f).rotation) - PitchOf(clip->SampleTrack(0, 0.24f).rotation);
  const float after = PitchOf(clip->SampleTrack(0, 0.26f).rotation) - PitchOf(clip->SampleTrack(0, 0.25f).rotation);
  EXPECT_NEAR(before, after, 0.05f);
  EXPECT_GT(before, 0.0f);
}

TEST(AnimationClipTest, ValidateNamesBrokenTracks) {
  // The repeated 0.5 breaks the time order, and 1.5 lies past the end of the 0 to 1 range. The
  // copied track gives Arm a second one, and the last track has neither a name nor keys.
  auto clip = Swing("Broken", true, {{0.5f, 1.0f}, {0.5f, 2.0f}, {1.5f, 3.0f}});
  clip->tracks.push_back(clip->tracks[0]);
  clip->tracks.push_back({"", {}});
  const std::vector<std::string> problems = clip->Validate();
  auto mentions = [&](const std::string& text) {
    for (const std::string& problem : problems) {
      if (problem.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(mentions("out of time order"));
  EXPECT_TRUE(mentions("outside the normalised times"));
  EXPECT_TRUE(mentions("'Arm' has two tracks"));
  EXPECT_TRUE(mentions("names no joint"));
  EXPECT_TRUE(mentions("has no key"));
  EXPECT_TRUE(Swing("Sound", false, {{0.0f, 1.0f}, {1.0f, 2.0f}})->Validate().empty());
}

TEST(PoseTest, BlendingMovesEachJointPartWayByTheShorterArc) {
  Pose from(2);
  Pose to(2);
  // From 350 to 30 degrees the short way is 40 degrees through 0, so half of it ends at 10; plain
  // averaging would give 190.
  from[0].rotation = Quaternion::Euler(0.0f, 350.0f, 0.0f);
  to[0].rotation = Quaternion::Euler(0.0f, 30.0f, 0.0f);
  to[1].offset = {0.0f, 2.0f, 0.0f};
  Pose half = from;
  half.BlendTowards(to, 0.5f);
  EXPECT_NEAR(Quaternion::Angle(half[0].rotation, Quaternion::Euler(0.0f, 10.0f, 0.0f)), 0.0f, 0.05f);
  EXPECT_NEAR(half[1].offset.y, 1.0f, 1e-6f);
  Pose none = from;
  none.BlendTowards(to, 0.0f);
  EXPECT_EQ(none[0].rotation, from[0].rotation);
  Pose all = from;
  all.BlendTowards(to, 1.0f);
  EXPECT_EQ(all[0].rotation, to[0].rotation);
  EXPECT_EQ(all[1].offset, to[1].offset);
}

/// A model with one posed joint ("Arm", resting turned 90 degrees about y) and one the clips leave alone ("Leg"),
/// played by a two-state controller: "Wave" (a variant per "Style") cross-fades to "Hold" over 0.2 s on "Go".
class RigTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    model_ = GameObject::Create("Model");
    arm_ = GameObject::Create("Arm", model_->GetTransform())->GetTransform();
    // The rest position and rotation are set before the rig gets the joints. The turn about y
    // shows whether clip rotations are applied in the joint's own frame rather than the parent's.
    arm_->SetLocalPosition({0.5f, 1.0f, 0.0f});
    arm_->SetLocalRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
    leg_ = GameObject::Create("Leg", model_->GetTransform())->GetTransform();
    leg_->SetLocalRotation(Quaternion::Euler(5.0f, 0.0f, 0.0f));

    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"Go", Type::Trigger}, {"Style", Type::Float}};
    AnimatorControllerLayer layer;
    AnimatorState wave;
    wave.name = "Wave";
    wave.length = 1.0f;
    wave.loop = true;
    // A single key makes each clip a constant pose, so the arm's angle names the variant whatever
    // the playing time: 20, 40 or 60 degrees.
    wave.clips = {Swing("Low", true, {{0.0f, 20.0f}}), Swing("High", true, {{0.0f, 40.0f}}),
                  Swing("Top", true, {{0.0f, 60.0f}})};
    wave.motionParameter = "Style";
    AnimatorStateTransition go;
    go.destinationState = "Hold";
    go.conditions = {{Mode::If, "Go"}};
    go.duration = 0.2f;
    wave.transitions.push_back(go);
    AnimatorState hold;
    hold.name = "Hold";
    hold.clips = {Swing("Hold", false, {{0.0f, -80.0f}})};
    layer.states = {wave, hold};
    controller->layers.push_back(layer);
    ASSERT_TRUE(controller->Validate().empty());

    animator_ = model_->AddComponent<Animator>();
    animator_->SetController(controller);
    rig_ = model_->AddComponent<Rig>();
    rig_->SetJoints({arm_, leg_});
  }

  /// The arm's turn about its own x axis away from its rest rotation.
  float ArmPitch() const {
    // The expected rotation is rest * clip, so multiplying by the inverse of the rest rotation on
    // the left leaves the clip's turn alone.
    return PitchOf(Quaternion::Inverse(Quaternion::Euler(0.0f, 90.0f, 0.0f)) * arm_->LocalRotation());
  }

  GameObject* model_ = nullptr;
  Transform* arm_ = nullptr;
  Transform* leg_ = nullptr;
  Animator* animator_ = nullptr;
  Rig* rig_ = nullptr;
};

TEST_F(RigTest, JointsTakeThePlayingClipOnTopOfTheirRestPose) {
  Step(1);
  EXPECT_NEAR(ArmPitch(), 20.0f, 0.05f);
  EXPECT_NEAR(arm_->LocalPosition().y, 1.2f, 1e-4f);  // rest position plus the clip's offset
  EXPECT_NEAR(arm_->LocalPosition().x, 0.5f, 1e-6f);
  EXPECT_NEAR(Quaternion::Angle(leg_->LocalRotation(), Quaternion::Euler(5.0f, 0.0f, 0.0f)), 0.0f, 0.01f);
  rig_->ResetPose();
  EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
}

TEST_F(RigTest, TheMotionParameterPicksTheVariantRoundedAndClamped) {
  // 1.4 rounds to index 1 and 1.6 to index 2; 7 is clamped to the last of the three variants and
  // -3 to the first.
  const std::pair<float, float> cases[] = {{0.0f, 20.0f}, {1.4f, 40.0f}, {1.6f, 60.0f}, {7.0f, 60.0f}, {-3.0f, 20.0f}};
  for (auto [style, degrees] : cases) {
    SCOPED_TRACE(style);
    animator_->SetFloat("Style", style);
    Step(1);
    EXPECT_NEAR(ArmPitch(), degrees, 0.05f);
  }
}

TEST_F(RigTest, ATransitionBlendsBothStatesOverItsDuration) {
  Step(1);
  animator_->SetTrigger("Go");
  Step(1);  // the transition starts: nothing of "Hold" shows yet
  ASSERT_TRUE(animator_->IsInTransition(0));
  EXPECT_NEAR(ArmPitch(), 20.0f, 0.05f);
  Step(6);  // 0.1 s of 0.2 s: halfway between 20 and -80 degrees
  EXPECT_NEAR(ArmPitch(), -30.0f, 0.5f);
  // One motion per state: the source comes first and the destination second, with weights that add
  // up to 1.
  Animator::Motion motions[2];
  ASSERT_EQ(animator_->GetLayerMotions(0, motions), 2);
  EXPECT_NEAR(motions[0].weight + motions[1].weight, 1.0f, 1e-6f);
  EXPECT_EQ(motions[1].clip->name, "Hold");
  Step(6);
  EXPECT_FALSE(animator_->IsInTransition(0));
  EXPECT_NEAR(ArmPitch(), -80.0f, 0.05f);
}

TEST_F(RigTest, AStateWithoutMotionsShowsTheRestPose) {
  // A copy is edited and set as a new controller, so the one built in SetUp stays as it is.
  auto bare = std::make_shared<AnimatorController>(*animator_->Controller());
  bare->layers[0].states[0].clips.clear();
  animator_->SetController(bare);
  Step(1);
  EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
  EXPECT_NEAR(arm_->LocalPosition().y, 1.0f, 1e-6f);
}

TEST_F(RigTest, AMotionPathThatLoadsNothingWarnsOnceAndShowsTheRestPose) {
  auto missing = std::make_shared<AnimatorController>(*animator_->Controller());
  missing->layers[0].states[0].clips.clear();
  missing->layers[0].states[0].motions = {"Animators/Clips/NoSuchClip"};
  animator_->SetController(missing);
  // Three frames give a warning repeated per frame the chance to show up in the count below.
  Step(3);
  EXPECT_NEAR(ArmPitch(), 0.0f, 0.01f);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "shows the missing clip 'Animators/Clips/NoSuchClip'"));
  EXPECT_EQ(Logs().Count(LogLevel::Warning), 1u) << "once, not every frame";
}

}  // namespace
}  // namespace engine
