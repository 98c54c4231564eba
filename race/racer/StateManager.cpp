/*
 * Settles a racer's state from casts made in a fixed order: slide, ground, wall, then air. Ground
 * wins over a wall, and the air is what remains when neither settles the state. The results go
 * into the `Controller`'s fields and the animator's parameters, and `isSliding` is read back from
 * the animator as the record of a slide in progress. `JumpManager` relies on the `playerState` and
 * `doubleJumped` left here when it judges a tap.
 */
#include "race/racer/StateManager.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "race/pieces/FlipPlatform.h"
#include "race/pieces/ForceArea.h"
#include "race/pieces/Ramp.h"
#include "race/pieces/SlidePlatform.h"
#include "race/racer/Controller.h"
#include "race/racer/RacerAnimParameters.h"
#include "race/racer/RacerDrive.h"

using engine::Vector3;

namespace {

// The component of type `T` on the collider that was hit, or null when nothing was hit or the
// collider has none.
template <class T>
T* PieceOf(const engine::RaycastHit& hit) {
  return hit.collider ? hit.collider->GetComponent<T>() : nullptr;
}

}  // namespace

void StateManager::Awake() {
  control = GetComponent<Controller>();
  coll = GetComponent<engine::CapsuleCollider>();
}

// Without a capsule the half height is 0, which shortens the ground reach to 0.1.
float StateManager::HalfHeight() const { return coll ? coll->Height() * 0.5f : 0.0f; }

bool StateManager::CheckGround() const {
  const Controller* racer = control.Get();
  if (!racer || !racer->rigid) return false;
  engine::RaycastHit hit;
  return RacerDrive::FindGround(GetTransform()->Position(), racer->rigid->Velocity().y, HalfHeight(), groundLayerMask,
                                hit);
}

void StateManager::UpdatePlayerState() {
  Controller* racer = control.Get();
  if (!racer) return;
  switch (racer->playerState) {
    // In these states the obstacle's control owns the racer, so probing here could overwrite its
    // state in the middle of a move.
    case PlayerState::OnZipline:
    case PlayerState::OnPole:
    case PlayerState::OnLadder:
    case PlayerState::OnRope:
    case PlayerState::OnSwing:
    case PlayerState::OnAirBoots:
      return;
    default:
      break;
  }

  // Position and vertical speed are read once, so the probes below judge the same moment even if a
  // call in between changes the racer.
  const Vector3 p = GetTransform()->Position();
  const float vy = racer->rigid ? racer->rigid->Velocity().y : 0.0f;
  const float g = RacerDrive::GroundReach(HalfHeight());
  const float now = engine::Time::CurrentTime();

  // Slide probe; it reaches past the ground probe along the same ray, so it answers that one too unless starting a
  // slide (which plays an animation, and so runs state behaviours) may have changed the scene in between.
  engine::RaycastHit slideHit;
  // For a capsule of height 2, the ground reach is 1.1 and this ray is 1.6 long, so a slide is
  // noticed shortly before landing.
  const bool slideFound = engine::Physics::Raycast(p, Vector3::down, slideHit, g + 0.5f, groundLayerMask);
  bool slideStarted = false;
  if (slideFound) {
    if (SlidePlatform* slide = PieceOf<SlidePlatform>(slideHit)) {
      // The direction is taken on each frame the probe sees the slide, not just when sliding
      // starts.
      racer->moveDirection = slide->GetExitDirection();
      if (!racer->GetAnimBool(RacerAnimParameters::isSliding)) {
        StartSliding(slideHit, p);
        slideStarted = true;
      }
    }
  }

  // Ground probe.
  engine::RaycastHit groundHit;
  const bool grounded =
      slideStarted ? RacerDrive::FindGround(p, vy, HalfHeight(), groundLayerMask, groundHit)
                   : RacerDrive::FindGroundFrom(slideFound, slideHit, p, vy, HalfHeight(), groundLayerMask, groundHit);
  if (grounded) {
    // A racer that comes down a wall still has its move direction toward it, so landing turns it
    // away. Under an area force this happens only when `wallDirectionUpdate` is set.
    if ((racer->playerState == PlayerState::ClimbingUp || racer->playerState == PlayerState::ClimbingDown) &&
        (!racer->areaForceApplyed || racer->wallDirectionUpdate)) {
      racer->ReverseMoveDirection();
    }
    racer->SetAnimBool(RacerAnimParameters::isFlipPlatform, PieceOf<FlipPlatform>(groundHit) != nullptr);
    racer->playerState = PlayerState::OnGround;
    racer->SetAnimBool(RacerAnimParameters::onGround, true);
    racer->SetAnimBool(RacerAnimParameters::onWall, false);
    // Landing gives the air jump back.
    racer->doubleJumped = false;
    racer->ResetLastPlatform();
    if (!PieceOf<ForceArea>(groundHit)) racer->ResetAreaForce();
    // A slide ends on ordinary ground but carries on from one slide piece to the next.
    if (!PieceOf<SlidePlatform>(groundHit) && racer->GetAnimBool(RacerAnimParameters::isSliding)) EndSliding();
    return;
  }

  // Wall probe.
  engine::RaycastHit wallHit;
  if (RacerDrive::FindWall(p, GetTransform()->Rotation(), racer->moveDirection, HalfHeight(),
                           GetTransform()->LossyScale().x, groundLayerMask, wallHit)) {
    // Ramps and slides are not walls to climb; returning here keeps the state of the previous
    // frame.
    if (PieceOf<Ramp>(wallHit) || PieceOf<SlidePlatform>(wallHit)) return;
    racer->CheckFirstTouch();
    racer->ResetLastPlatform();
    if (racer->areaForceApplyed && racer->wallDirectionUpdate && now - racer->lastJumpTime < 0.2f) {
      racer->ResetAreaForce();
    }
    if (racer->GetAnimBool(RacerAnimParameters::isSliding)) EndSliding();
    // Touching a wall uses up the air jump, so a racer that drops off it cannot jump again until
    // it lands.
    racer->doubleJumped = true;
    // A vertical speed of exactly zero matches neither branch, and the racer is then treated as in
    // the air.
    if (vy > 0.0f) {
      racer->playerState = PlayerState::ClimbingUp;
      racer->SetAnimBool(RacerAnimParameters::onGround, false);
      racer->SetAnimBool(RacerAnimParameters::onWall, false);
      return;
    }
    if (vy < 0.0f) {
      // The climb time is set on entering the state only; setting it on each frame would keep
      // restarting the slide.
      if (racer->playerState != PlayerState::ClimbingDown) racer->UpdateClimbTime();
      racer->playerState = PlayerState::ClimbingDown;
      racer->SetAnimBool(RacerAnimParameters::onGround, false);
      // At a speed of -0.2 the racer already counts as climbing down, but the wall animation waits
      // until it falls faster than 0.35.
      racer->SetAnimBool(RacerAnimParameters::onWall, vy < -0.35f);
      return;
    }
  }

  // In the air.
  if (racer->playerState != PlayerState::OnAir) {
    racer->playerState = PlayerState::OnAir;
    racer->SetAnimBool(RacerAnimParameters::onGround, false);
    racer->SetAnimBool(RacerAnimParameters::onWall, false);
    racer->SetAnimBool(RacerAnimParameters::isFlipPlatform, false);
    const bool justJumped = now - racer->lastJumpTime < 0.2f;
    racer->SetAnimBool(RacerAnimParameters::isJumped, justJumped);
    if (justJumped && racer->GetAnimBool(RacerAnimParameters::isSliding)) EndSliding();
  }
  // A slide survives small gaps and drops: it ends in the air only when no slide lies below within
  // the longer reach.
  if (racer->playerState == PlayerState::OnAir && racer->GetAnimBool(RacerAnimParameters::isSliding)) {
    if (!RacerDrive::SlideBelow(p, HalfHeight(), groundLayerMask)) EndSliding();
  }
}

void StateManager::StartSliding(const engine::RaycastHit& hit, const Vector3& startPoint) {
  Controller* racer = control.Get();
  SlidePlatform* slide = PieceOf<SlidePlatform>(hit);
  if (!racer || !slide) return;
  // Right after a jump the slide is still within the probe's reach, and starting it would cut the
  // jump's animation short. `isSliding` stays false, so the next frame tries again.
  if (engine::Time::CurrentTime() - racer->lastJumpTime < 0.2f) return;
  const float factor = slide->GetSlidePower(startPoint);
  racer->SetAnimBool(RacerAnimParameters::isSliding, true);
  racer->PlayAnim("Slide Start", 0, 0.0f);
  racer->UpdateSpeedMultiplier(factor);
}

void StateManager::EndSliding() {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->SetAnimBool(RacerAnimParameters::isSliding, false);
  // Undoes the slide's speed factor; each way out of a slide goes through here so that the factor
  // does not outlast it.
  racer->SetSpeedMultiplier(1.0f);
}
