/*
 * Checks what a racer does when it touches the pieces and obstacles of a level. A test makes a
 * racer with Racer(), builds trigger volumes with Volume() and hands them straight to the racer's
 * CollisionManager through Enter or Stay; the last test instead lets the racer run through a
 * finish. Several volumes carry a second piece, often a SpeedArea, as a probe: its multiplier
 * takes effect if handling went past the first piece and does not if that piece ended it. Obstacle
 * controls are replaced by recording ones, whose calls are read from ControlCalls().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RacerFixture.h"
#include "RecordingControls.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "race/coins/Coin.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/obstacles/LadderExit.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/RopeExit.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/Zipline.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/DirectionCheck.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/LevelFinish.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SpeedArea.h"
#include "race/pieces/Teleport.h"
#include "race/pieces/Trampoline.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/CollisionManager.h"
#include "race/racer/RootMotionManager.h"

namespace race_tests {
namespace {

using engine::Vector3;

class RacerContactTest : public RacerFixture {
 protected:
  // The call list lives outside the fixture, so entries left by an earlier test are dropped here.
  RacerContactTest() { ControlCalls().clear(); }

  /// A racer racing on the test level, with recording obstacle controls wired into its contact dispatch.
  Controller* Racer(bool computer = false) {
    Controller* racer = SpawnRacer(computer);
    StartRacing(racer, Vector3(0, 1, 0));
    engine::GameObject* object = racer->GetGameObject();
    // A second call to Racer() points `contacts` at the new racer, so Enter and Stay then act on
    // the newest one.
    contacts = object->GetComponent<CollisionManager>();
    contacts->ladderControl = object->AddComponent<RecordingLadderControl>();
    contacts->ziplineControl = object->AddComponent<RecordingZiplineControl>();
    contacts->poleControl = object->AddComponent<RecordingPoleControl>();
    contacts->airBootsControl = object->AddComponent<RecordingAirBootsControl>();
    contacts->ropeControl = object->AddComponent<RecordingRopeControl>();
    contacts->swingControl = object->AddComponent<RecordingSwingControl>();
    laps.clear();
    lapSubscription = Controller::LapFinishedEvent.SubscribeScoped([this](Controller* c) { laps.push_back(c); });
    return racer;
  }

  /// A trigger volume far from the track carrying the pieces `T...`.
  template <class... T>
  engine::GameObject* Volume() {
    engine::GameObject* volume = engine::GameObject::Create("Volume");
    // At this height the racer does not run into the volume during physics steps, so contact comes
    // from Enter and Stay.
    volume->GetTransform()->SetPosition(Vector3(0, 200, 0));
    volume->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    (volume->AddComponent<T>(), ...);
    return volume;
  }
  void Enter(engine::GameObject* volume) { contacts->OnTriggerEnter(volume->GetComponent<engine::Collider>()); }
  void Stay(engine::GameObject* volume) { contacts->OnTriggerStay(volume->GetComponent<engine::Collider>()); }

  CollisionManager* contacts = nullptr;
  std::vector<Controller*> laps;
  engine::ScopedSubscription lapSubscription;
};

// The sign of the dot product between the running direction and the finish's direction decides.
// Running right counts a lap and ends the handling, so the SpeedArea on the same volume leaves the
// multiplier at 1; running left counts nothing, and the same SpeedArea raises it to 2.
TEST_F(RacerContactTest, FinishCountsOnlyAlongItsDirectionAndABackwardCrossingGoesOnDownTheRules) {
  Controller* racer = Racer();
  engine::GameObject* finish = Volume<LevelFinish, SpeedArea>();
  finish->GetComponent<SpeedArea>()->speedMultiplier = 2.0f;

  Enter(finish);
  EXPECT_EQ(racer->GetLapCount(), 1);
  EXPECT_EQ(laps, std::vector<Controller*>{racer});
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f) << "the lap ends the handling";

  racer->moveDirection = Vector3::left;
  Enter(finish);
  EXPECT_EQ(racer->GetLapCount(), 1) << "a backward crossing counts nothing";
  EXPECT_EQ(laps.size(), 1u);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 2.0f) << "and later rules still apply";

  racer->moveDirection = Vector3::up;  // across the line: dot product 0 counts nothing either
  Enter(finish);
  EXPECT_EQ(racer->GetLapCount(), 1);
}

TEST_F(RacerContactTest, TeleportFinishMovesTheRacerOnAfterTheLap) {
  Controller* racer = Racer();
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->GetTransform()->SetPosition(Vector3(5, 1, 0));
  engine::GameObject* finish = Volume<LevelFinish>();
  finish->GetComponent<LevelFinish>()->SetTeleport(target->GetTransform(), Vector3::left);
  Enter(finish);
  EXPECT_EQ(racer->GetLapCount(), 1);
  // No physics step has run since the contact, so the position can be compared exactly.
  // SetTeleport supplied both the place and the new running direction.
  EXPECT_EQ(racer->GetTransform()->Position(), Vector3(5, 1, 0));
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);
}

TEST_F(RacerContactTest, CoinsAreThePlayersOnly) {
  Controller* player = Racer();
  engine::GameObject* coin = Volume<Coin, SpeedArea>();
  coin->GetComponent<SpeedArea>()->speedMultiplier = 2.0f;
  Enter(coin);
  EXPECT_EQ(player->GetPlayerCoinCount(), 1);
  EXPECT_FALSE(coin->ActiveSelf());
  EXPECT_FLOAT_EQ(player->GetSpeedMultiplier(), 1.0f);

  Controller* computer = Racer(true);
  // A fresh coin is needed because the player's pickup deactivated the first one. The contact now
  // goes to the computer racer, whose own multiplier starts at 1.
  engine::GameObject* second = Volume<Coin, SpeedArea>();
  second->GetComponent<SpeedArea>()->speedMultiplier = 2.0f;
  Enter(second);
  EXPECT_EQ(computer->GetPlayerCoinCount(), 0);
  EXPECT_TRUE(second->ActiveSelf()) << "a computer racer leaves the coin in place";
  EXPECT_FLOAT_EQ(computer->GetSpeedMultiplier(), 2.0f) << "and goes on down the rules";
}

// The multiplier shows how far handling got on each entry. The first check agrees with the running
// direction, so the area applies: 1 × 2 = 2. The second turns the racer and ends there, so it
// stays 2. On a zipline that same check is passed over and its area applies: 2 × 3 = 6.
TEST_F(RacerContactTest, DirectionCheckActsOnlyWhenItChangesSomethingAndNeverOnAZipline) {
  Controller* racer = Racer();
  engine::GameObject* same = Volume<DirectionCheck, SpeedArea>();
  same->GetComponent<SpeedArea>()->speedMultiplier = 2.0f;
  Enter(same);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 2.0f) << "already running its way: handling goes on";

  engine::GameObject* turn = Volume<DirectionCheck, SpeedArea>();
  turn->GetComponent<DirectionCheck>()->MoveDirection = Vector3::left;
  turn->GetComponent<SpeedArea>()->speedMultiplier = 3.0f;
  Enter(turn);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 2.0f);

  racer->moveDirection = Vector3::right;
  racer->playerState = PlayerState::OnZipline;
  Enter(turn);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::right) << "ignored on a zipline";
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 6.0f);
}

TEST_F(RacerContactTest, TrampolineIsIgnoredWithinATenthOfTheLastJump) {
  Controller* racer = Racer();
  engine::GameObject* pad = Volume<Trampoline, ForceArea>();
  auto* trampoline = pad->GetComponent<Trampoline>();
  trampoline->jumpPower = 20;
  trampoline->jumpDirection = Vector3(-0.5f, 1, 0);
  trampoline->disabledXVelocity = true;
  pad->GetComponent<ForceArea>()->speedMultiplier = 1.25f;

  racer->lastJumpTime = engine::Time::CurrentTime() - 0.05f;
  Enter(pad);
  EXPECT_TRUE(racer->IsAreaForceApplyed()) << "within 0.1 s the pad is skipped and the area applies";
  EXPECT_FALSE(racer->moveForceDisabled);
  // Cleared so that the next entry starts without an area force; if it is still absent afterwards,
  // the pad took the contact and the ForceArea was not reached.
  racer->ResetAreaForce();

  racer->lastJumpTime = engine::Time::CurrentTime() - 0.5f;
  Enter(pad);
  EXPECT_FALSE(racer->IsAreaForceApplyed());
  EXPECT_EQ(racer->GetState(), PlayerState::OnAir);
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left) << "the launch points left";
  EXPECT_TRUE(racer->moveForceDisabled);
  // The launch itself is recorded as a jump, so the 0.1 s guard starts again from here.
  EXPECT_EQ(racer->GetLastJumpTime(), engine::Time::CurrentTime());
  StepFixed(1);
  // The launch velocity is direction times power, (-0.5, 1) × 20 = (-10, 20), and the one fixed
  // step takes 0.8 off the vertical part. The horizontal part survives the step unchanged while
  // the move force is disabled.
  EXPECT_TRUE(Vector3::Approximately(racer->GetRigidbody()->Velocity(), Vector3(-10, 20 - 0.8f, 0), 1e-3f));
}

TEST_F(RacerContactTest, PushTeleportAndSpeedAreas) {
  Controller* racer = Racer();
  engine::GameObject* push = Volume<BreakForce>();
  push->GetComponent<BreakForce>()->breakDirection = Vector3(0, 1, 0);
  push->GetComponent<BreakForce>()->breakPower = 6.0f;
  // Starting from rest leaves just the push to measure: 1 × 6, less the 0.8 lost in the single
  // step, gives 5.2.
  racer->GetRigidbody()->SetVelocity(Vector3::zero);
  Enter(push);
  StepFixed(1);
  EXPECT_NEAR(racer->GetRigidbody()->Velocity().y, 6.0f - 0.8f, 1e-3f);

  engine::GameObject* target = engine::GameObject::Create("Target");
  target->GetTransform()->SetPosition(Vector3(30, 1, 0));
  engine::GameObject* teleport = Volume<Teleport>();
  teleport->GetComponent<Teleport>()->SetTarget(target->GetTransform(), Vector3::left);
  Enter(teleport);
  EXPECT_EQ(racer->GetTransform()->Position(), Vector3(30, 1, 0));
  EXPECT_EQ(racer->GetMoveDirection(), Vector3::left);

  engine::GameObject* fast = Volume<SpeedArea>();
  fast->GetComponent<SpeedArea>()->speedMultiplier = 1.5f;
  // Both entries multiply the current value, so it goes 1, 1.5, 2.25.
  Enter(fast);
  Enter(fast);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 2.25f) << "speed areas compound";
}

TEST_F(RacerContactTest, ObstaclesTakeTheRacerUnlessItIsAlreadyOnThem) {
  Controller* racer = Racer();
  struct Case {
    engine::GameObject* volume;
    PlayerState state;
    bool stay;
    std::vector<std::string> calls;
  };
  // Poles, ropes, air boots and the ladder exit are tried on entry; ziplines, ladders and swings
  // while inside; the rope exit answers to both. Cases with an empty list expect no call: the
  // racer is already on the obstacle, is not on the rope it would leave, or, in the last two, the
  // contact is of the kind that obstacle does not answer to.
  const std::vector<Case> cases = {
      {Volume<PolePlatform>(), PlayerState::OnGround, false, {"StartPole"}},
      {Volume<PolePlatform>(), PlayerState::OnPole, false, {}},
      {Volume<Rope>(), PlayerState::OnAir, false, {"StartRope"}},
      {Volume<Rope>(), PlayerState::OnRope, false, {}},
      {Volume<RopeExit>(), PlayerState::OnRope, false, {"ExitRope"}},
      {Volume<RopeExit>(), PlayerState::OnAir, false, {}},
      {Volume<LadderExit>(), PlayerState::OnLadder, false, {"ExitLadder"}},
      {Volume<AirBootsPlatform>(), PlayerState::OnAir, false, {"StartAirBoots"}},
      {Volume<AirBootsPlatform>(), PlayerState::OnAirBoots, false, {}},
      {Volume<Zipline>(), PlayerState::OnAir, true, {"StartZipline"}},
      {Volume<Zipline>(), PlayerState::OnZipline, true, {}},
      {Volume<LadderPlatform>(), PlayerState::OnGround, true, {"StartLadder"}},
      {Volume<Swing>(), PlayerState::OnAir, true, {"StartSwing"}},
      {Volume<RopeExit>(), PlayerState::OnRope, true, {"ExitRope"}},
      {Volume<Zipline>(), PlayerState::OnAir, false, {}},
      {Volume<PolePlatform>(), PlayerState::OnGround, true, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    ControlCalls().clear();
    // The state is assigned directly instead of being reached by play, so a case does not depend
    // on what the one before it left behind. The number in a failure message counts from 0, so
    // case 14 is the zipline on entry.
    racer->playerState = cases[i].state;
    if (cases[i].stay) {
      Stay(cases[i].volume);
    } else {
      Enter(cases[i].volume);
    }
    EXPECT_EQ(ControlCalls(), cases[i].calls) << "case " << i;
  }
}

// Staying inside comes first, so the area must work without an entry contact. Applied on all three
// contacts, the speed multiplier would be 1.2 × 1.2 × 1.2 = 1.728; it stays 1.2, and the jump
// power is 15 × 1.5 = 22.5.
TEST_F(RacerContactTest, ForceAreaAppliesOnEntryAndWhileInsideOnce) {
  Controller* racer = Racer();
  engine::GameObject* area = Volume<ForceArea>();
  area->GetComponent<ForceArea>()->speedMultiplier = 1.2f;
  area->GetComponent<ForceArea>()->jumpMultiplier = 1.5f;
  Stay(area);
  Stay(area);
  Enter(area);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.2f);
  EXPECT_FLOAT_EQ(racer->GetJumpPower(), 22.5f);
  EXPECT_FLOAT_EQ(racer->GetCurrentAnim()->GetFloat("JumpType"), 1.0f);
}

// The volume carries pieces that would act on a racing racer, both on entry (finish, speed area)
// and while inside (zipline). With `isGamePlaying` off they are all passed over, and the tag alone
// starts root motion on the active character.
TEST_F(RacerContactTest, WhileNotRacingOnlyRootMotionVolumesAct) {
  Controller* racer = Racer();
  racer->isGamePlaying = false;
  engine::GameObject* finish = Volume<LevelFinish, SpeedArea, Zipline>();
  finish->SetTag("RootMotion");
  Enter(finish);
  Stay(finish);
  EXPECT_EQ(racer->GetLapCount(), 0);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);
  EXPECT_TRUE(ControlCalls().empty());
  EXPECT_TRUE(Logs().Contains("StartRootMotion"));
  auto* motion = racer->activeCharacter->GetComponent<RootMotionManager>();
  EXPECT_TRUE(motion->applyRootMotion);
}

TEST_F(RacerContactTest, SolidContactsWithFlipPlatformsAndRamps) {
  Controller* racer = Racer();
  engine::GameObject* flip = engine::GameObject::Create("Flip");
  auto* flipCollider = flip->AddComponent<engine::BoxCollider>();
  flip->AddComponent<FlipPlatform>()->speedMultiplier = 0.5f;
  // The contact is filled in by hand and passed to the handlers directly, without a physics
  // collision. Both fields are set again for the ramp below, so that they describe the same
  // object.
  engine::Collision contact;
  contact.collider = flipCollider;
  contact.gameObject = flip;
  contacts->OnCollisionEnter(contact);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 0.5f);
  // Leaving the platform undoes its factor: 1 × 0.5 on contact, back to 1 on exit.
  contacts->OnCollisionExit(contact);
  EXPECT_FLOAT_EQ(racer->GetSpeedMultiplier(), 1.0f);

  engine::GameObject* slope = engine::GameObject::Create("Slope");
  slope->GetTransform()->SetLocalEulerAngles(Vector3(0, 0, 30));
  auto* slopeCollider = slope->AddComponent<engine::BoxCollider>();
  slope->AddComponent<Ramp>();
  contact.collider = slopeCollider;
  contact.gameObject = slope;
  contacts->OnCollisionEnter(contact);
  EXPECT_NEAR(racer->GetMoveDirection().x, 1.0f, 1e-6f);
  // The direction on a ramp is not normalised: x stays 1 and y is the slope, tan 30° = 0.577. A
  // unit vector would be (0.866, 0.5) and would have a smaller horizontal part.
  EXPECT_NEAR(racer->GetMoveDirection().y, 0.577f, 1e-3f);
}

// Here the contact comes from the physics steps, with the level's own finish between x = 47 and x
// = 52. Both runs start and end outside that stretch, so each is meant to cross the whole finish,
// within a limit of 300 steps.
TEST_F(RacerContactTest, RunningThroughTheTestLevelFinishCountsOneLapForwardAndNoneBackward) {
  Controller* racer = Racer();
  racer->MoveTo(Vector3(45, 1, 0));
  StepUntil([&] { return racer->GetTransform()->Position().x > 52.0f; }, 300);
  EXPECT_EQ(racer->GetLapCount(), 1);
  EXPECT_EQ(laps.size(), 1u);

  racer->MoveTo(Vector3(56, 1, 0));
  racer->moveDirection = Vector3::left;
  // The velocity is reversed along with the direction, so the racer sets off leftwards at once
  // instead of first having to lose its speed from the forward run.
  racer->GetRigidbody()->SetVelocity(Vector3(-8, 0, 0));
  StepUntil([&] { return racer->GetTransform()->Position().x < 47.0f; }, 300);
  EXPECT_EQ(racer->GetLapCount(), 1) << "crossing backwards counts nothing";
  EXPECT_EQ(laps.size(), 1u);
}

}  // namespace
}  // namespace race_tests
