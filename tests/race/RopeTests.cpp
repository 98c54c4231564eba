/*
 * A rope is built from a one-segment template, then its physics and the racer's climb on it are
 * measured. RopeSpawn creates the chain of hinged segments when its assembly starts, taking the
 * length from the platform and end markers and the grab settings from the template Rope. The tests
 * then reach the segments through its list of bodies, top first. Physics checks advance in fixed
 * steps of 0.02 s, while racer tests run the racer until it takes hold.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ObstacleFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/RopeControl.h"
#include "race/obstacles/RopeExit.h"
#include "race/obstacles/RopeSpawn.h"

namespace race_tests {
namespace {

using engine::GameObject;
using engine::Vector3;

/// A rope assembly at x = 20 whose segments (one unit long: the two-unit template at y scale 0.5) hang from 1 below
/// its "rope_platform" down to its end marker.
class RopeTest : public ObstacleFixture {
 protected:
  /// `segments` segments with the lowest one's centre at y = `bottom`.
  RopeSpawn* Build(int segments, float bottom = 2.0f, float drag = 3.0f) {
    // The parts start at z = 0.5, off the race plane, so that a test can see the assembly being
    // moved to z = 0.
    GameObject* assembly = Marker("Rope", Vector3(20, bottom, 0.5f));
    // With 10 segments and the bottom at 2, the platform is at y = 12, the top segment hangs at 11
    // and the lowest at 2.
    const float top = static_cast<float>(segments - 1);
    Marker("rope_platform", Vector3(20, bottom + top + 1.0f, 0.5f))
        ->GetTransform()
        ->SetParent(assembly->GetTransform());
    GameObject* end = Marker("RopeEnd", Vector3(20, bottom, 0.5f));
    end->GetTransform()->SetParent(assembly->GetTransform());

    GameObject* stand = Volume("Template", Vector3(20, bottom + 3, 0), Vector3(1, 6, 1));
    stand->GetTransform()->SetParent(assembly->GetTransform());
    // This Rope holds the settings that the built segments must take over, and it stands for the
    // whole rope as their parent. Its values are therefore set before the step that builds the
    // chain.
    templateRope = stand->AddComponent<Rope>();
    templateRope->SetExitForce(Vector3(5, 10, 0));
    templateRope->ropeMultiplier = 1.5f;
    templateRope->exitDirection = Vector3::right;
    templateRope->disabledXVelocity = true;

    GameObject* segment = GameObject::Create("Segment");
    // The template segment stays inactive so that it does not fall or touch the racer as a loose
    // extra part.
    segment->SetActive(false);
    segment->GetTransform()->SetLocalScale(Vector3(1, 0.5f, 1));
    auto* body = segment->AddComponent<engine::Rigidbody>();
    body->SetMass(2.0f);
    body->SetDrag(drag);
    body->SetAngularDrag(2.0f);
    auto* box = segment->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(0.4f, 2, 0.4f));
    box->SetIsTrigger(true);
    auto* hinge = segment->AddComponent<engine::HingeJoint>();
    // In local units this is the top end of the two-unit box, half a unit above the centre after
    // scaling. The z axis keeps the swing in the race plane.
    hinge->SetAnchor(Vector3(0, 1, 0));
    hinge->SetAxis(Vector3(0, 0, 1));

    spawn = assembly->AddComponent<RopeSpawn>();
    // The markers must be set before the Step below, because that step starts the assembly and so
    // builds the chain.
    spawn->SetMarkers(end->GetTransform(), body);
    Step();
    return spawn;
  }
  engine::Rigidbody* Segment(std::size_t index) const { return spawn->rigids[index].Get(); }
  // Returns at the first frame on the rope, with the climb still ahead. The exit volume sits at y
  // = 9, below the top segment at 11, so a climb that is left alone reaches it.
  Controller* Climbing() {
    Build(10);
    Volume("RopeTop", Vector3(20, 9, 0), Vector3(3, 1, 4))->AddComponent<RopeExit>();
    Controller* racer = RaceFrom(Vector3(12, 1, 0));
    StepUntil([&] { return racer->GetState() == PlayerState::OnRope; });
    return racer;
  }

  RopeSpawn* spawn = nullptr;
  Rope* templateRope = nullptr;
};

TEST_F(RopeTest, BuildsTheChainFromTheTemplateWhenTheAssemblyStarts) {
  Build(10);
  ASSERT_EQ(spawn->rigids.size(), 10u);
  EXPECT_FLOAT_EQ(spawn->ropeDistance, 4.5f);
  EXPECT_EQ(spawn->GetTransform()->Position().z, 0.0f) << "the assembly moves into the race plane";
  EXPECT_TRUE(Segment(0)->IsKinematic()) << "the top segment anchors the rope";
  EXPECT_FALSE(templateRope->GetComponent<engine::BoxCollider>()->Enabled());
  for (std::size_t i = 0; i < spawn->rigids.size(); ++i) {
    Rope* part = Segment(i)->GetComponent<Rope>();
    ASSERT_NE(part, nullptr) << i;
    EXPECT_EQ(part->GetParentRope(), templateRope);
    EXPECT_EQ(part->GetExitForce(), Vector3(5, 10, 0));
    EXPECT_FLOAT_EQ(part->ropeMultiplier, 1.5f);
    EXPECT_TRUE(part->disabledXVelocity) << "the run-drive flag reaches the built segments";
    EXPECT_EQ(Segment(i)->IsKinematic(), i == 0);
    EXPECT_NEAR(Segment(i)->GetTransform()->Position().y, 11.0f - static_cast<float>(i), 0.05f);
  }
  // Drags lowered on the lower 30 %: segments 7 to 9 of 10.
  EXPECT_FLOAT_EQ(Segment(6)->Drag(), 3.0f);
  // The drag falls by a tenth of the segment's index: 0.7 for segment 7 and 0.9 for segment 9.
  // Segment 6 is just above the lowered part and keeps 3.
  EXPECT_FLOAT_EQ(Segment(7)->Drag(), 3.0f - 0.7f);
  EXPECT_FLOAT_EQ(Segment(9)->Drag(), 3.0f - 0.9f);
  StepFixed(1);
  EXPECT_GT(Segment(9)->Velocity().x, 0.1f) << "the lowest segment was given a push";

  // The lowest segment, at y = 2, is nearest to a point at 2.2. A point far above the rope still
  // yields a segment, the top one.
  EXPECT_EQ(spawn->GetClosestRopePart(Vector3(19, 2.2f, 0)), Segment(9)->GetComponent<Rope>());
  EXPECT_EQ(spawn->GetClosestRopePart(Vector3(19, 50, 0)), Segment(0)->GetComponent<Rope>());
}

// Thirty percent of 30 segments would be nine, but only segments 23 to 29 are lowered. The low
// starting drag of 1 makes the reduction larger than the drag itself, so the limit at 0 shows.
TEST_F(RopeTest, LongRopesLowerTheDragOfTheirLastSevenSegmentsNeverBelowZero) {
  Build(30, 2.0f, 1.0f);
  ASSERT_EQ(spawn->rigids.size(), 30u);
  EXPECT_FLOAT_EQ(Segment(22)->Drag(), 1.0f);
  EXPECT_NEAR(Segment(23)->Drag(), 0.0f, 1e-6f) << "1 − 2.3 is held at 0";
  EXPECT_FLOAT_EQ(Segment(29)->Drag(), 0.0f);
}

TEST_F(RopeTest, ThirtySegmentRopeHangsTogetherAndSwingsStablyAtFiftyHertz) {
  Build(30, 4.0f);
  float firstSwing = 0.0f, lastSwing = 0.0f, stretch = 0.0f;
  const float restX = 20.0f;
  // Thirty seconds at 50 steps a second, long enough for the opening push to fade.
  const int steps = 50 * 30;
  for (int step = 0; step < steps; ++step) {
    StepFixed(1);
    for (std::size_t i = 1; i < spawn->rigids.size(); ++i) {
      // The bottom end of one segment and the top end of the next should be the same point, so
      // their distance is how far the joint has been pulled apart.
      const Vector3 upper = Segment(i - 1)->GetTransform()->TransformPoint(Vector3(0, -1, 0));
      const Vector3 lower = Segment(i)->GetTransform()->TransformPoint(Vector3(0, 1, 0));
      stretch = std::max(stretch, Vector3::Distance(upper, lower));
      ASSERT_LT(Vector3::Distance(upper, lower), 0.15f) << "link " << i << " at step " << step;
      ASSERT_EQ(Segment(i)->Position().z, 0.0f);
    }
    const float swing = std::fabs(Segment(29)->Position().x - restX);
    // A NaN has to be caught here, because std::max would keep the old maximum when compared with
    // it and hide the failure.
    ASSERT_TRUE(std::isfinite(swing));
    // The largest swing of the first five seconds is compared with that of the last three, since a
    // single sample could fall on the moment the rope passes the middle.
    if (step < 50 * 5) firstSwing = std::max(firstSwing, swing);
    if (step >= steps - 50 * 3) lastSwing = std::max(lastSwing, swing);
  }
  EXPECT_GT(firstSwing, 0.3f) << "the build's push swings it";
  EXPECT_LT(lastSwing, firstSwing) << "and the swing dies down";
  // The solver's default iterations let a long chain give a little under its own weight (0.8 over 29 links).
  EXPECT_NEAR(Segment(29)->GetTransform()->Position().y, 4.0f, 1.0f) << "hangs at nearly its full length";
  EXPECT_LT(stretch, 0.15f);
}

TEST_F(RopeTest, RacerGrabsClimbsBesideTheNearestSegmentAndLeavesAtTheExit) {
  Controller* racer = Climbing();
  auto* control = racer->GetComponent<RopeControl>();
  EXPECT_TRUE(racer->IsDoubleJumped()) << "no air jump after a rope";
  EXPECT_EQ(racer->GetLastPlatform(), templateRope) << "the whole rope counts as one platform";
  const float grabY = Position(racer).y;

  RunSeconds(0.3);
  EXPECT_EQ(racer->GetState(), PlayerState::OnRope);
  EXPECT_GT(Position(racer).y, grabY) << "climbing";
  Rope* held = control->GetActiveRope();
  ASSERT_NE(held, nullptr);
  EXPECT_NEAR(Position(racer).x, held->GetTransform()->Position().x - 0.4f, 0.3f)
      << "moving right: held on the offset × −1 side";

  StepUntil([&] { return racer->GetState() != PlayerState::OnRope; });
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right);
  EXPECT_TRUE(racer->moveForceDisabled);
  EXPECT_GT(Position(racer).y, 6.5f);
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).x, 5.0f, 1e-3f);
  // The upward exit speed of 10 has already lost one step of gravity, 40 × 0.02 = 0.8, leaving
  // 9.2. The sideways speed of 5 is still whole, as the run drive is disabled after this rope.
  EXPECT_NEAR(Velocity(racer).y, 10.0f - 40.0f * 0.02f, 1e-3f);

  // Segment 5 is passed in directly to rule out chance. It is refused because its parent is the
  // rope already noted as the last platform, whichever segment was held before.
  control->StartRope(Segment(5)->GetComponent<Rope>());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir) << "no segment of the same rope takes it again";
  EXPECT_FALSE(racer->Jump()) << "and no air jump is left";
}

TEST_F(RopeTest, TapLetsGoWithTheExitImpulse) {
  Controller* racer = Climbing();
  RunSeconds(0.2);
  // The jump is accepted although the racer counts as double jumped: on the rope it means letting
  // go. The same call in the air after an exit returns false.
  EXPECT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).x, 5.0f, 1e-3f);
  EXPECT_NEAR(Velocity(racer).y, 10.0f - 40.0f * 0.02f, 1e-3f);
}

TEST_F(RopeTest, FastSegmentsAreNotPushedAgain) {
  GameObject* object = GameObject::Create("Loose");
  object->GetTransform()->SetPosition(Vector3(0, 30, 0));
  auto* body = object->AddComponent<engine::Rigidbody>();
  body->SetUseGravity(false);
  Rope* rope = object->AddComponent<Rope>();
  // The speed is set anew for each pair, so the cases do not affect each other. A body at 2 is
  // left alone, while one at 1 gains 500 × 0.02 = 10 in a single step and reaches 11.
  for (const auto& [speed, expected] : {std::pair{2.0f, 2.0f}, std::pair{1.0f, 1.0f + 500.0f * 0.02f}}) {
    body->SetVelocity(Vector3(speed, 0, 0));
    rope->AddForce(Vector3::right);
    StepFixed(1);
    EXPECT_NEAR(body->Velocity().x, expected, 1e-3f) << speed;
  }
}

TEST_F(RopeTest, ResetMidClimbStopsTheClimb) {
  Controller* racer = Climbing();
  racer->ResetPlayer();
  // The position is taken after the reset, so the check covers only later movement. A climb still
  // running would carry the racer up during the ten frames.
  const Vector3 held = Position(racer);
  Step(10);
  EXPECT_LT(Vector3::Distance(Position(racer), held), 0.05f);
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);
}

}  // namespace
}  // namespace race_tests
