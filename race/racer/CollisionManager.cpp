/*
 * Turns physics contacts into changes of the racer's Controller, or hands them to the obstacle
 * controls on the same object. Awake fills those references; each callback then checks that the
 * racer is playing and not in root motion, and tests the touched collider for one piece component
 * after another. A rule whose own condition fails falls through to the later ones, so the order of
 * the tests matters when a collider carries several pieces. Obstacle rules compare the racer's
 * state so that an obstacle already in use is not started again.
 */
#include "race/racer/CollisionManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "race/coins/Coin.h"
#include "race/obstacles/AirBootsControl.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/obstacles/LadderControl.h"
#include "race/obstacles/LadderExit.h"
#include "race/obstacles/LadderPlatform.h"
#include "race/obstacles/PoleControl.h"
#include "race/obstacles/PolePlatform.h"
#include "race/obstacles/Rope.h"
#include "race/obstacles/RopeControl.h"
#include "race/obstacles/RopeExit.h"
#include "race/obstacles/Swing.h"
#include "race/obstacles/SwingControl.h"
#include "race/obstacles/Zipline.h"
#include "race/obstacles/ZiplineControl.h"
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
#include "race/racer/Controller.h"
#include "race/racer/RootMotionManager.h"

using engine::Vector3;

void CollisionManager::Awake() {
  control = GetComponent<Controller>();
  ziplineControl = GetComponent<ZiplineControl>();
  poleControl = GetComponent<PoleControl>();
  ladderControl = GetComponent<LadderControl>();
  ropeControl = GetComponent<RopeControl>();
  swingControl = GetComponent<SwingControl>();
  airBootsControl = GetComponent<AirBootsControl>();
}

void CollisionManager::OnTriggerEnter(engine::Collider* other) {
  Controller* racer = control.Get();
  if (!racer || !other) return;
  // Taken once on entry, so the rules below compare against the state before this contact changed
  // anything.
  const PlayerState state = racer->playerState;

  if (other->CompareTag("RootMotion")) {
    // Handled ahead of the racing check, so a running root motion still hears of this contact; the
    // check below ends the handling while rootMotionActive is set.
    CharacterBase* model = racer->activeCharacter.Get();
    if (RootMotionManager* motion = model ? model->GetComponent<RootMotionManager>() : nullptr) {
      motion->MotionCollision();
    }
  }
  if (!racer->isGamePlaying || racer->rootMotionActive) return;

  if (LevelFinish* finish = other->GetComponent<LevelFinish>()) {
    // A dot product above 0 means the headings are less than 90 degrees apart, so a racer coming
    // back through the line does not score a lap.
    if (Vector3::Dot(racer->moveDirection.Normalized(), finish->GetFinishDirection()) > 0.0f) {
      racer->OnLapFinished(*finish);
      return;
    }
  }
  if (Coin* coin = other->GetComponent<Coin>()) {
    // Computer racers neither count nor remove coins; the contact goes on to the later rules.
    if (!racer->isAIPlayer) {
      ++racer->currentCoinCout;
      coin->PoolCoin();
      return;
    }
  }
  if (DirectionCheck* check = other->GetComponent<DirectionCheck>()) {
    // A racer already heading that way, or on a zipline, keeps its direction and the later rules
    // are tried.
    if (!Vector3::Approximately(check->MoveDirection, racer->moveDirection) && state != PlayerState::OnZipline) {
      racer->moveDirection = check->MoveDirection;
      return;
    }
  }
  if (Trampoline* trampoline = other->GetComponent<Trampoline>()) {
    // Ignores the pad within 0.1 seconds of the last jump, so contacts in quick succession do not
    // launch twice. UpdateLastJumpTime stamps a time one second ahead inside an area, which
    // stretches this to 1.1 seconds.
    if (engine::Time::CurrentTime() - racer->lastJumpTime > 0.1f) {
      if (trampoline->disabledXVelocity) {
        racer->moveDirection = trampoline->GetMoveDirection();
        // OnAir is set before the drive is switched off, because GroundWait restores the drive
        // once the state is anything else. Clearing the velocity lets the launch alone set the
        // sideways speed, as TrampolineJump keeps the current x.
        racer->playerState = PlayerState::OnAir;
        racer->ResetVelocity();
        racer->DisableMoveForce();
      }
      racer->TrampolineJump(trampoline->GetJumpDirection());
      return;
    }
  }
  if (ForceArea* area = other->GetComponent<ForceArea>()) {
    area->ApplyAreaForce(*racer);
    return;
  }
  if (BreakForce* push = other->GetComponent<BreakForce>()) {
    racer->AddForce(push->GetBreakDirection(), engine::ForceMode::VelocityChange);
    return;
  }
  if (PolePlatform* pole = other->GetComponent<PolePlatform>(); pole && state != PlayerState::OnPole) {
    if (PoleControl* poles = poleControl.Get()) poles->StartPole(pole);
    return;
  }
  if (Rope* rope = other->GetComponent<Rope>(); rope && state != PlayerState::OnRope) {
    if (RopeControl* ropes = ropeControl.Get()) ropes->StartRope(rope->GetClosestRope(*racer));
    return;
  }
  if (other->GetComponent<RopeExit>() && state == PlayerState::OnRope) {
    if (RopeControl* ropes = ropeControl.Get()) ropes->ExitRope();
    return;
  }
  if (other->GetComponent<LadderExit>() && state == PlayerState::OnLadder) {
    if (LadderControl* ladders = ladderControl.Get()) ladders->ExitLadder();
    return;
  }
  if (Teleport* teleport = other->GetComponent<Teleport>()) {
    teleport->TeleportPlayer(*racer);
    return;
  }
  if (SpeedArea* area = other->GetComponent<SpeedArea>()) {
    racer->UpdateSpeedMultiplier(area->speedMultiplier);
    return;
  }
  if (AirBootsPlatform* pad = other->GetComponent<AirBootsPlatform>(); pad && state != PlayerState::OnAirBoots) {
    if (AirBootsControl* boots = airBootsControl.Get()) boots->StartAirBoots(pad);
  }
}

void CollisionManager::OnTriggerStay(engine::Collider* other) {
  Controller* racer = control.Get();
  if (!racer || !other || !racer->isGamePlaying || racer->rootMotionActive) return;
  const PlayerState state = racer->playerState;

  // Ziplines, ladders and swings start from stay rather than entry, so a racer that was already
  // inside when the race began or root motion ended still gets them.
  if (Zipline* zipline = other->GetComponent<Zipline>(); zipline && state != PlayerState::OnZipline) {
    if (ZiplineControl* ziplines = ziplineControl.Get()) ziplines->StartZipline(zipline);
    return;
  }
  if (LadderPlatform* ladder = other->GetComponent<LadderPlatform>(); ladder && state != PlayerState::OnLadder) {
    if (LadderControl* ladders = ladderControl.Get()) ladders->StartLadder(ladder);
    return;
  }
  if (Swing* swing = other->GetComponent<Swing>(); swing && state != PlayerState::OnSwing) {
    swing->StartSwing();
    if (SwingControl* swings = swingControl.Get()) swings->StartSwing(swing);
    return;
  }
  if (ForceArea* area = other->GetComponent<ForceArea>()) {
    area->ApplyAreaForce(*racer);
    return;
  }
  // Also checked on stay, for a racer that takes hold of the rope while already inside the exit,
  // where no new entry comes.
  if (other->GetComponent<RopeExit>() && state == PlayerState::OnRope) {
    if (RopeControl* ropes = ropeControl.Get()) ropes->ExitRope();
  }
}

void CollisionManager::OnCollisionEnter(const engine::Collision& collision) {
  Controller* racer = control.Get();
  if (!racer || !racer->isGamePlaying || racer->rootMotionActive || !collision.collider) return;
  if (FlipPlatform* flip = collision.collider->GetComponent<FlipPlatform>()) {
    // Multiplied in on touch, and OnCollisionExit multiplies by the inverse: with 2, a speed
    // factor of 1 becomes 2 and then 1 again.
    racer->UpdateSpeedMultiplier(flip->speedMultiplier);
    return;
  }
  if (Ramp* ramp = collision.collider->GetComponent<Ramp>(); ramp && racer->playerState != PlayerState::OnRamp) {
    engine::Log::Info("ramp contact: {}", ramp->GetGameObject()->Name());
    racer->moveDirection = ramp->GetRampDirection();
  }
}

void CollisionManager::OnCollisionExit(const engine::Collision& collision) {
  Controller* racer = control.Get();
  if (!racer || !racer->isGamePlaying || racer->rootMotionActive || !collision.collider) return;
  if (FlipPlatform* flip = collision.collider->GetComponent<FlipPlatform>()) {
    racer->UpdateSpeedMultiplier(1.0f / flip->speedMultiplier);
  }
}
