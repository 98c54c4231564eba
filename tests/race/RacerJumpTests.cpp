/*
 * Checks what a jump request does to a racer in each situation: on the ground, in the air, on a
 * wall, in a force area, on an obstacle, and before the race has started. Most tests get a moving
 * racer from Runner, call Jump directly, and read the velocity before and after one fixed step,
 * because the impulse only shows in the velocity once physics has run. Some tests write
 * playerState and lastJumpTime by hand, which holds only until a frame lets the racer work out its
 * state again. Obstacle jumps are observed through recording controls that share one call list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RacerFixture.h"
#include "RecordingControls.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "race/progress/Values.h"
#include "race/racer/JumpManager.h"

namespace race_tests {
namespace {

using engine::Vector3;

class RacerJumpTest : public RacerFixture {
 protected:
  // The call list is reached through a function and outlives a single test, so it is emptied for
  // each new fixture object.
  RacerJumpTest() { ControlCalls().clear(); }

  Vector3 Velocity(Controller* racer) { return racer->GetRigidbody()->Velocity(); }
  /// A racer running on the flat start of the test level.
  Controller* Runner(bool computer = false) {
    Controller* racer = SpawnRacer(computer);
    StartRacing(racer, Vector3(0, 1, 0));
    StepFixed(10);
    return racer;
  }
};

TEST_F(RacerJumpTest, GroundJumpUsesJumpPowerAndRestoresRunSpeed) {
  Controller* racer = Runner();
  ASSERT_EQ(racer->GetState(), PlayerState::OnGround);
  EXPECT_TRUE(racer->Jump());
  // Ten eased steps bring the racer to only about 4 m/s, so reading exactly 8 here shows that Jump
  // itself sets the run speed. The upward impulse is still pending, hence y = 0.
  EXPECT_TRUE(Vector3::Approximately(Velocity(racer), Vector3(8, 0, 0), 1e-5f))
      << "vertical speed zeroed, run speed restored at once";
  EXPECT_EQ(racer->GetLastJumpTime(), engine::Time::CurrentTime());
  StepFixed(1);
  // 15 / 1 kg gives 15 m/s, less 40 · 0.02 = 0.8 for the step's gravity: 14.2 m/s.
  EXPECT_NEAR(Velocity(racer).y, 15.0f - 0.8f, 1e-3f) << "impulse 15 on 1 kg and one step of gravity";
  EXPECT_FALSE(racer->IsDoubleJumped());
}

TEST_F(RacerJumpTest, OneAirJumpWithTheDoubleJumpFactorThenRefused) {
  Controller* racer = Runner();
  ASSERT_TRUE(racer->Jump());
  // Time has to pass so that the state becomes OnAir; a second tap straight away would still be
  // judged by the old state.
  RunSeconds(0.2);
  ASSERT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_TRUE(racer->Jump());
  EXPECT_TRUE(racer->IsDoubleJumped());
  StepFixed(1);
  // 12 − 0.8 = 11.2 m/s. The first jump still has about 7 m/s upward after 0.2 s, so this value
  // also shows that the old vertical speed is cleared and not added to.
  EXPECT_NEAR(Velocity(racer).y, 15.0f * 0.8f - 0.8f, 1e-3f);
  EXPECT_FALSE(racer->Jump()) << "the air jump is used up";
  StepUntil([&] { return racer->GetState() == PlayerState::OnGround; });
  EXPECT_FALSE(racer->IsDoubleJumped()) << "landing frees the air jump";
}

TEST_F(RacerJumpTest, ComputerRacerWithoutTheAirJumpCannotJumpInTheAir) {
  Controller* racer = Runner(true);
  ASSERT_TRUE(racer->isAIPlayer);
  EXPECT_FALSE(racer->GetDoubleJump());
  EXPECT_TRUE(racer->CanJump()) << "on the ground it may jump";
  ASSERT_TRUE(racer->Jump());
  RunSeconds(0.2);
  EXPECT_FALSE(racer->CanJump());
  EXPECT_FALSE(racer->Jump());
  // Granting the air jump in mid-flight is enough; the racer need not land first.
  racer->SetDoubleJump(true);
  EXPECT_TRUE(racer->CanJump());
  EXPECT_TRUE(racer->Jump());
}

TEST_F(RacerJumpTest, WallJumpTurnsAwayAndLeavesNoAirJumpUntilLanding) {
  Controller* racer = SpawnRacer();
  StartRacing(racer, Vector3(56, 1, 0));
  // From x = 56 a capsule of radius 0.5 has 3.5 units to go. Forty eased steps would cover about
  // 4.3, so the racer is stopped by the wall by then.
  StepFixed(40);  // pressed against the end wall (its face at x = 60)
  ASSERT_EQ(racer->GetState(), PlayerState::OnGround);
  ASSERT_TRUE(racer->Jump());
  EXPECT_TRUE(Logs().Contains("stopeed")) << "a racer pressed against a wall stops dead first";
  EXPECT_EQ(Velocity(racer).x, 0.0f);
  StepUntil([&] { return racer->GetState() == PlayerState::ClimbingUp; }, 30);
  EXPECT_TRUE(racer->IsDoubleJumped()) << "a wall blocks the air jump";

  // This tap comes while climbing, with the air jump already blocked, so it can succeed only as a
  // wall jump.
  ASSERT_TRUE(racer->Jump());
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);
  StepUntil([&] { return racer->GetState() == PlayerState::OnAir; }, 30);
  EXPECT_FALSE(racer->Jump()) << "no air jump after a wall jump";
  StepUntil([&] { return racer->GetState() == PlayerState::OnGround; });
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);
  EXPECT_TRUE(racer->Jump());
}

TEST_F(RacerJumpTest, InsideAForceAreaNoAirJumpAndGroundJumpsAtMostEvery1Point1Seconds) {
  Controller* racer = Runner();
  // The jump factor applies at once: 15 · 1.5 = 22.5. Entering the area also marks the air jump as
  // used.
  racer->ApplyAreaForce(1.0f, 1.5f, false);
  EXPECT_EQ(racer->GetJumpPower(), 22.5f);
  EXPECT_TRUE(racer->IsDoubleJumped());
  // No frame runs between these checks, so the state probe never removes the area's factors.
  ASSERT_TRUE(racer->Jump());
  // Inside an area the jump time is stamped one second ahead. With the usual gap of about 0.1 s
  // this makes the 1.1 s wait checked below.
  EXPECT_NEAR(racer->GetLastJumpTime(), engine::Time::CurrentTime() + 1.0f, 1e-5f);
  racer->playerState = PlayerState::OnGround;
  EXPECT_FALSE(racer->Jump()) << "within 1.1 s of the last jump";
  racer->playerState = PlayerState::OnAir;
  // Five seconds is far beyond the wait, so the refusal that follows can come only from being in
  // the air.
  racer->lastJumpTime = engine::Time::CurrentTime() - 5.0f;
  EXPECT_FALSE(racer->Jump()) << "never in the air";
  racer->playerState = PlayerState::OnGround;
  racer->lastJumpTime = engine::Time::CurrentTime() - 0.11f;
  EXPECT_TRUE(racer->Jump());
}

TEST_F(RacerJumpTest, ObstacleStatesHandTheTapToTheirControl) {
  Controller* racer = Runner();
  engine::GameObject* object = racer->GetGameObject();
  auto* jumps = object->GetComponent<JumpManager>();
  // The recording controls are put straight into the manager's fields, so each obstacle state has
  // a receiver without a real ladder, zipline or swing on the course.
  jumps->ladderControl = object->AddComponent<RecordingLadderControl>();
  jumps->ziplineControl = object->AddComponent<RecordingZiplineControl>();
  jumps->poleControl = object->AddComponent<RecordingPoleControl>();
  jumps->airBootsControl = object->AddComponent<RecordingAirBootsControl>();
  jumps->ropeControl = object->AddComponent<RecordingRopeControl>();
  auto* swing = object->AddComponent<RecordingSwingControl>();
  swing->exitForce = Vector3(3, 10, 0);
  jumps->swingControl = swing;

  struct Case {
    PlayerState state;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {PlayerState::OnLadder, {"ExitLadder"}}, {PlayerState::OnZipline, {"JumpOnZipline"}},
      {PlayerState::OnPole, {"JumpOnPole"}},   {PlayerState::OnAirBoots, {"JumpOnAirBoots"}},
      {PlayerState::OnRope, {"ExitRope"}},     {PlayerState::OnSwing, {"ExitSwing"}},
  };
  // No frame runs inside the loop, so each state written by hand is still in place when Jump reads
  // it. Clearing the list first ties the recorded calls to one case.
  for (const Case& c : cases) {
    ControlCalls().clear();
    racer->playerState = c.state;
    EXPECT_TRUE(racer->Jump()) << static_cast<int>(c.state);
    EXPECT_EQ(ControlCalls(), c.calls) << static_cast<int>(c.state);
  }

  StepFixed(1);  // the swing and zipline jumps of the table take effect

  // A tap on a ladder only leaves the ladder: no jump force and no velocity change.
  racer->playerState = PlayerState::OnLadder;
  // The upward speed of 2 is a marker: it must be gone after the step, and a jump wrongly added
  // would show as about 15.
  racer->GetRigidbody()->SetVelocity(Vector3(0, 2, 0));
  ASSERT_TRUE(racer->Jump());
  StepFixed(1);
  EXPECT_NEAR(Velocity(racer).y, 0.0f, 1e-4f) << "the ladder drive alone sets the velocity; no jump was added";
  // The swing jump: velocity zeroed, then the seat's exit impulse.
  racer->playerState = PlayerState::OnSwing;
  // The old velocity differs from the exit force on both axes. Without the zeroing the result
  // would be (10, 7, 0) instead of (3, 10, 0). The exact 10 also shows that the racer's own
  // gravity is not applied in this state.
  racer->GetRigidbody()->SetVelocity(Vector3(7, -3, 0));
  ASSERT_TRUE(racer->Jump());
  StepFixed(1);
  EXPECT_TRUE(Vector3::Approximately(Velocity(racer), Vector3(3, 10, 0), 1e-4f));
  // On a zipline the control lets go and a normal jump follows.
  racer->playerState = PlayerState::OnZipline;
  ASSERT_TRUE(racer->Jump());
  StepFixed(1);
  // The full 15 remains, not 14.2 as after a ground jump, because the state is still OnZipline
  // during this step and the racer's own gravity stays out.
  EXPECT_NEAR(Velocity(racer).y, 15.0f, 1e-3f);
}

TEST_F(RacerJumpTest, TapWhileNotRacingIsRefusedAndChangesNothing) {
  Controller* racer = SpawnRacer();
  Step();
  // StartRacing was not called. The ladder state and its control are set up so that the tap would
  // have somewhere to go if the racing check did not come first.
  racer->playerState = PlayerState::OnLadder;
  auto* ladder = racer->GetGameObject()->AddComponent<RecordingLadderControl>();
  racer->GetGameObject()->GetComponent<JumpManager>()->ladderControl = ladder;
  EXPECT_FALSE(racer->Jump());
  EXPECT_TRUE(ControlCalls().empty());
  EXPECT_EQ(racer->GetLastJumpTime(), 0.0f);
}

TEST_F(RacerJumpTest, PlayerTapsJumpUnlessOnTheBannerStripAndComputerRacersIgnoreTaps) {
  Controller* player = Runner();
  Values::BannerHeight = 100.0f;
  // With a banner height of 100, y = 50 lies on the strip, while the later tap at y = 100 is
  // exactly on its edge and already counts as a jump.
  Engine().Input().InjectTap({200.0f, 50.0f});
  Step(2);
  EXPECT_EQ(player->GetLastJumpTime(), 0.0f) << "a tap on the banner strip never jumps";
  Engine().Input().InjectTap({200.0f, 100.0f});
  Step(2);
  EXPECT_GT(player->GetLastJumpTime(), 0.0f);

  Controller* computer = SpawnRacer(true);
  StartRacing(computer, Vector3(0, 1, 2));
  StepFixed(10);
  // The tap is far above the strip, so the banner cannot be what makes the computer racer ignore
  // it.
  Engine().Input().InjectTap({200.0f, 300.0f});
  Step(2);
  EXPECT_EQ(computer->GetLastJumpTime(), 0.0f);
}

}  // namespace
}  // namespace race_tests
