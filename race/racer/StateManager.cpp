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
#include "race/racer/RacerDrive.h"

using engine::Vector3;

namespace {

template <class T>
T* PieceOf(const engine::RaycastHit& hit) {
  return hit.collider ? hit.collider->GetComponent<T>() : nullptr;
}

}  // namespace

void StateManager::Awake() {
  control = GetComponent<Controller>();
  coll = GetComponent<engine::CapsuleCollider>();
}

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

  const Vector3 p = GetTransform()->Position();
  const float vy = racer->rigid ? racer->rigid->Velocity().y : 0.0f;
  const float g = RacerDrive::GroundReach(HalfHeight());
  const float now = engine::Time::CurrentTime();

  // Slide probe.
  engine::RaycastHit slideHit;
  if (engine::Physics::Raycast(p, Vector3::down, slideHit, g + 0.5f, groundLayerMask)) {
    if (SlidePlatform* slide = PieceOf<SlidePlatform>(slideHit)) {
      racer->moveDirection = slide->GetExitDirection();
      if (!racer->GetAnimBool("isSliding")) StartSliding(slideHit, p);
    }
  }

  // Ground probe.
  engine::RaycastHit groundHit;
  if (RacerDrive::FindGround(p, vy, HalfHeight(), groundLayerMask, groundHit)) {
    if ((racer->playerState == PlayerState::ClimbingUp || racer->playerState == PlayerState::ClimbingDown) &&
        (!racer->areaForceApplyed || racer->wallDirectionUpdate)) {
      racer->ReverseMoveDirection();
    }
    racer->SetAnimBool("isFlipPlatform", PieceOf<FlipPlatform>(groundHit) != nullptr);
    racer->playerState = PlayerState::OnGround;
    racer->SetAnimBool("OnGround", true);
    racer->SetAnimBool("OnWall", false);
    racer->doubleJumped = false;
    racer->ResetLastPlatform();
    if (!PieceOf<ForceArea>(groundHit)) racer->ResetAreaForce();
    if (!PieceOf<SlidePlatform>(groundHit) && racer->GetAnimBool("isSliding")) EndSliding();
    return;
  }

  // Wall probe.
  engine::RaycastHit wallHit;
  if (RacerDrive::FindWall(p, GetTransform()->Rotation(), racer->moveDirection, HalfHeight(),
                           GetTransform()->LossyScale().x, groundLayerMask, wallHit)) {
    if (PieceOf<Ramp>(wallHit) || PieceOf<SlidePlatform>(wallHit)) return;
    racer->CheckFirstTouch();
    racer->ResetLastPlatform();
    if (racer->areaForceApplyed && racer->wallDirectionUpdate && now - racer->lastJumpTime < 0.2f) {
      racer->ResetAreaForce();
    }
    if (racer->GetAnimBool("isSliding")) EndSliding();
    racer->doubleJumped = true;
    if (vy > 0.0f) {
      racer->playerState = PlayerState::ClimbingUp;
      racer->SetAnimBool("OnGround", false);
      racer->SetAnimBool("OnWall", false);
      return;
    }
    if (vy < 0.0f) {
      if (racer->playerState != PlayerState::ClimbingDown) racer->UpdateClimbTime();
      racer->playerState = PlayerState::ClimbingDown;
      racer->SetAnimBool("OnGround", false);
      racer->SetAnimBool("OnWall", vy < -0.35f);
      return;
    }
  }

  // In the air.
  if (racer->playerState != PlayerState::OnAir) {
    racer->playerState = PlayerState::OnAir;
    racer->SetAnimBool("OnGround", false);
    racer->SetAnimBool("OnWall", false);
    racer->SetAnimBool("isFlipPlatform", false);
    const bool justJumped = now - racer->lastJumpTime < 0.2f;
    racer->SetAnimBool("isJumped", justJumped);
    if (justJumped && racer->GetAnimBool("isSliding")) EndSliding();
  }
  if (racer->playerState == PlayerState::OnAir && racer->GetAnimBool("isSliding")) {
    if (!RacerDrive::SlideBelow(p, HalfHeight(), groundLayerMask)) EndSliding();
  }
}

void StateManager::StartSliding(const engine::RaycastHit& hit, const Vector3& startPoint) {
  Controller* racer = control.Get();
  SlidePlatform* slide = PieceOf<SlidePlatform>(hit);
  if (!racer || !slide) return;
  if (engine::Time::CurrentTime() - racer->lastJumpTime < 0.2f) return;
  const float factor = slide->GetSlidePower(startPoint);
  racer->SetAnimBool("isSliding", true);
  racer->PlayAnim("Slide Start", 0, 0.0f);
  racer->UpdateSpeedMultiplier(factor);
}

void StateManager::EndSliding() {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->SetAnimBool("isSliding", false);
  racer->SetSpeedMultiplier(1.0f);
}
