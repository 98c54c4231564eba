/*
 * Checks how the racer's velocity develops from step to step: the easing toward run speed, the
 * dropped depth velocity, the racer's own gravity, and the periods when the run drive is
 * suspended. A separate probe object samples the velocity each fixed step, so the tests compare
 * whole sequences and not only end values. Several tests overwrite velocity, state or climb time
 * after StartRacing to begin from a known point. The expected numbers rest on a 1 kg body, a 0.02
 * s fixed step and a run speed of 8.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "RacerFixture.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace race_tests {
namespace {

using engine::Vector3;

// Records the racer's velocity in every fixed step, after the racer's own FixedUpdate (it is created later) and
// before the physics step.
class VelocityProbe : public engine::Behaviour {
  ENGINE_TYPE(VelocityProbe)
  void FixedUpdate() override {
    // The racer is looked up anew each step, and a step without one adds no sample.
    if (Controller* racer = target.Get()) samples.push_back(racer->GetRigidbody()->Velocity());
  }
  engine::ObjectRef<Controller> target;
  std::vector<Vector3> samples;
};

class RacerMotionTest : public RacerFixture {
 protected:
  VelocityProbe* Probe(Controller* racer) {
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<VelocityProbe>();
    probe->target = racer;
    return probe;
  }
};

TEST_F(RacerMotionTest, RunDriveEasesTowardRunSpeedByAFixedShareEachStep) {
  Controller* racer = SpawnRacer();
  ASSERT_NE(racer, nullptr);
  VelocityProbe* probe = Probe(racer);
  StartRacing(racer, Vector3(0, 1, 0));
  StepFixed(60);

  // From rest: vx(n) = 8 · (1 − (1 − 0.02 · 3.3)^n).
  ASSERT_GE(probe->samples.size(), 60u);
  for (size_t n = 1; n <= 60; ++n) {
    // For n = 1 this gives 8 · 0.066 = 0.528 m/s, and for n = 60 about 7.87 m/s.
    const float expected = 8.0f * (1.0f - std::pow(1.0f - 0.066f, static_cast<float>(n)));
    EXPECT_NEAR(probe->samples[n - 1].x, expected, 2e-3f) << "step " << n;
    EXPECT_EQ(probe->samples[n - 1].z, 0.0f);
  }
  EXPECT_EQ(racer->GetState(), PlayerState::OnGround);

  // Speed factors and the direction scale the target; the same easing takes the racer there.
  racer->SetSpeedMultiplier(0.5f);
  racer->ReverseMoveDirection();
  probe->samples.clear();
  StepFixed(200);
  // The new target is 8 · 0.5 to the left, so −4. After 200 steps about a millionth of the gap is
  // left, well inside the tolerance.
  EXPECT_NEAR(probe->samples.back().x, -4.0f, 1e-3f);
}

TEST_F(RacerMotionTest, DepthVelocityIsDroppedInTheFreeRunningStates) {
  Controller* racer = SpawnRacer();
  VelocityProbe* probe = Probe(racer);
  StartRacing(racer, Vector3(0, 1, 0));
  racer->GetRigidbody()->SetVelocity(Vector3(0, 0, 5));
  StepFixed(3);
  for (const Vector3& sample : probe->samples) EXPECT_EQ(sample.z, 0.0f);
  EXPECT_NEAR(racer->GetTransform()->Position().z, 0.0f, 1e-4f);
}

TEST_F(RacerMotionTest, OwnGravityPullsByTheSameAmountRisingAndFalling) {
  Controller* racer = SpawnRacer();
  VelocityProbe* probe = Probe(racer);
  StartRacing(racer, Vector3(0, 20, 0));
  racer->GetRigidbody()->SetVelocity(Vector3(0, 5, 0));
  // From 5 m/s upward the speed reaches zero after about six steps of 0.8, so twenty steps cover
  // both the rise and the fall.
  StepFixed(20);
  ASSERT_GE(probe->samples.size(), 20u);
  // Force (0, −40, 0) on a 1 kg body: −0.8 m/s per 0.02 s step, up and down alike.
  for (size_t i = 1; i < 20; ++i) EXPECT_NEAR(probe->samples[i].y - probe->samples[i - 1].y, -0.8f, 1e-4f) << i;
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
}

TEST_F(RacerMotionTest, WallSlideGravityGrowsWithTimeOnTheWall) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 1, 0));
  racer->playerState = PlayerState::ClimbingDown;
  // Setting the clock back half a second stands in for time on the wall: 10 · (1 + 2 · 0.5) = 20.
  // Without time on the wall it is 10.
  racer->climbTime = engine::Time::CurrentTime() - 0.5f;
  EXPECT_NEAR(racer->GetGravity(), 10.0f * (1.0f + 2.0f * 0.5f), 1e-4f);
  racer->climbTime = engine::Time::CurrentTime();
  EXPECT_NEAR(racer->GetGravity(), 10.0f, 1e-4f);
  for (PlayerState state : {PlayerState::OnGround, PlayerState::OnAir, PlayerState::ClimbingUp}) {
    racer->playerState = state;
    EXPECT_EQ(racer->GetGravity(), 40.0f);
  }
}

TEST_F(RacerMotionTest, SuspendedRunDriveKeepsTheGivenSpeedUntilBackOnGroundAndPastATenthOfASecond) {
  Controller* racer = SpawnRacer();
  VelocityProbe* probe = Probe(racer);
  StartRacing(racer, Vector3(0, 6, 0));
  racer->playerState = PlayerState::OnAir;
  racer->GetRigidbody()->SetVelocity(Vector3(2, 0, 0));
  // The argument is the gravity used while the drive is off. At 5 the racer drops only about 0.1
  // units in the ten steps below, so from height 6 it cannot land during the measurement.
  racer->DisableMoveForce(5.0f);
  probe->samples.clear();
  StepFixed(10);
  ASSERT_TRUE(racer->moveForceDisabled);
  // Starts at 1 because each vertical check needs the sample before it.
  for (size_t i = 1; i < probe->samples.size(); ++i) {
    EXPECT_NEAR(probe->samples[i].x, 2.0f, 1e-4f) << "not eased back to run speed";
    EXPECT_NEAR(probe->samples[i].y - probe->samples[i - 1].y, -5.0f * 0.02f, 1e-4f) << "only the given gravity";
  }
  StepUntil([&] { return racer->GetState() == PlayerState::OnGround; });
  Step();
  EXPECT_FALSE(racer->moveForceDisabled) << "ends once on the ground";

  // A wait started on the ground still lasts more than 0.1 s.
  racer->DisableMoveForce();
  // Without an argument the racer's normal gravity of 40 stays in force.
  EXPECT_EQ(racer->disabledGravity, 40.0f);
  Step(5);
  EXPECT_TRUE(racer->moveForceDisabled) << "5 frames are less than 0.1 s";
  // Seven frames in total pass the tenth of a second, and as the racer is already on the ground
  // the drive comes back.
  Step(2);
  EXPECT_FALSE(racer->moveForceDisabled);
}

TEST_F(RacerMotionTest, StandingStillReportsSpeedMultiplierOne) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(0, 1, 0));
  StepFixed(30);
  EXPECT_NEAR(racer->GetCurrentAnim()->GetFloat("SpeedMultiplier"),
              std::fabs(racer->GetRigidbody()->Velocity().x / 8.0f), 1e-5f);
  racer->moveDirection = Vector3::zero;
  racer->GetRigidbody()->SetVelocity(Vector3::zero);
  Step();
  // The plain ratio of speed to run speed would be 0 here; standing still is treated as a special
  // case and reports 1.
  EXPECT_EQ(racer->GetCurrentAnim()->GetFloat("SpeedMultiplier"), 1.0f);
}

}  // namespace
}  // namespace race_tests
