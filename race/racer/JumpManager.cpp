/*
 * Turns a tap into one move, chosen by the racer's state. `Jump` first refuses taps that don't
 * count, then settles direction, air jump and vertical speed, and last hands over to the
 * obstacle's control or to `NomalJump`. Ladders are handled before those steps, so leaving one
 * neither uses the air jump nor touches the speed here.
 */
#include "race/racer/JumpManager.h"

#include "engine/physics/ForceMode.h"
#include "race/obstacles/AirBootsControl.h"
#include "race/obstacles/LadderControl.h"
#include "race/obstacles/PoleControl.h"
#include "race/obstacles/RopeControl.h"
#include "race/obstacles/SwingControl.h"
#include "race/obstacles/ZiplineControl.h"
#include "race/racer/Controller.h"
#include "race/racer/RacerAnimParameters.h"
#include "race/racer/RacerDrive.h"

void JumpManager::Awake() {
  control = GetComponent<Controller>();
  swingControl = GetComponent<SwingControl>();
  ropeControl = GetComponent<RopeControl>();
  poleControl = GetComponent<PoleControl>();
  ladderControl = GetComponent<LadderControl>();
  ziplineControl = GetComponent<ZiplineControl>();
  airBootsControl = GetComponent<AirBootsControl>();
}

bool JumpManager::Jump() {
  Controller* racer = control.Get();
  if (!racer || !racer->isGamePlaying || racer->rootMotionActive) return false;

  if (racer->playerState == PlayerState::OnLadder) {
    if (LadderControl* ladder = ladderControl.Get()) ladder->ExitLadder();
    return true;
  }
  if (racer->areaForceApplyed) {
    if (racer->playerState == PlayerState::OnAir) return false;
    if (!racer->IsJumped()) return false;
  }
  if (racer->playerState == PlayerState::OnAir && !racer->doubleJump) return false;
  if (racer->playerState == PlayerState::OnAir && racer->doubleJumped) return false;
  // The turn leaves the climbing state in place, so a wall jump is not counted as an air jump
  // below and gets the full `jumpPower`.
  if (racer->playerState == PlayerState::ClimbingUp || racer->playerState == PlayerState::ClimbingDown) {
    racer->ReverseMoveDirection();
  }

  // The air jump is marked as used before `NomalJump` runs, because that method reads
  // `doubleJumped` to pick the animation. With `jumpPower` 10 and `doubleJumpPower` 0.8, the
  // impulse is 8 in the air and 10 elsewhere.
  const bool inAir = racer->playerState == PlayerState::OnAir;
  if (inAir) racer->doubleJumped = true;
  const float power = RacerDrive::JumpImpulse(racer->jumpPower, racer->doubleJumpPower, inAir);
  racer->ResetYVelocity();
  racer->CheckStopped();

  switch (racer->playerState) {
    case PlayerState::OnSwing:
      // `SwingJump` follows the exit, so its velocity reset and impulse apply after whatever
      // `ExitSwing` did to the racer.
      if (SwingControl* swing = swingControl.Get()) {
        swing->ExitSwing();
        SwingJump(swing->exitForce);
      }
      return true;
    case PlayerState::OnRope:
      if (RopeControl* rope = ropeControl.Get()) rope->ExitRope();
      return true;
    case PlayerState::OnPole:
      if (PoleControl* pole = poleControl.Get()) pole->JumpOnPole();
      return true;
    case PlayerState::OnAirBoots:
      if (AirBootsControl* boots = airBootsControl.Get()) boots->JumpOnAirBoots();
      return true;
    case PlayerState::OnZipline:
      // Unlike the other obstacles in this switch, the zipline also gets the plain jump, at ground
      // strength since `inAir` is false here.
      if (ZiplineControl* zipline = ziplineControl.Get()) zipline->JumpOnZipline();
      NomalJump(power);
      return true;
    default:
      NomalJump(power);
      return true;
  }
}

void JumpManager::NomalJump(float jumpPower) {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->AddForce(engine::Vector3(0.0f, jumpPower, 0.0f), engine::ForceMode::Impulse);
  racer->UpdateLastJumpTime();
  // `StateManager` also sets `doubleJumped` on touching a wall, so a wall jump still carrying that
  // flag takes this branch too.
  if (racer->playerState == PlayerState::OnGround || racer->doubleJumped) {
    racer->PlayAnim("Jump Start", 0, 0.0f);
  } else {
    racer->PlayAnim("Jump Start", 0, 0.5f);
    racer->SetAnimBool(RacerAnimParameters::onWall, false);
  }
}

void JumpManager::SwingJump(const engine::Vector3& force) {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->ResetVelocity();
  racer->AddForce(force, engine::ForceMode::Impulse);
  racer->UpdateLastJumpTime();
  racer->PlayAnim("Jump Start", 0, 0.0f);
}

void JumpManager::RopeJump(const engine::Vector3& force) { SwingJump(force); }
