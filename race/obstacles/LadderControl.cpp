/*
 * Puts the racer on a ladder and takes it off again by rewriting the controller's state; no
 * per-frame work happens here. The factor stored at entry is the one the exit divides out, so
 * entries and exits must come in pairs.
 */
#include "race/obstacles/LadderControl.h"

#include "race/obstacles/LadderPlatform.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void LadderControl::Awake() { control = GetComponent<Controller>(); }

void LadderControl::StartLadder(LadderPlatform* ladder) {
  Controller* racer = control.Get();
  if (!racer || !ladder || !racer->canInteraction) return;
  if (racer->GetLastPlatform() == ladder) return;

  const Vector3 position = racer->GetTransform()->Position();
  const Vector3 closest = ladder->GetClosestPoint(position);
  const Vector3 offset = position - closest;
  // A racer exactly on the line has a zero offset and is refused, so with a positive `offSet` the
  // normalisation below gets a usable direction.
  if (offset.y > 0.0f || offset.Magnitude() < offSet) return;

  multiplier = ladder->ladderMultiplier;
  racer->ResetVelocity();
  racer->UpdateSpeedMultiplier(multiplier);
  racer->playerState = PlayerState::OnLadder;
  racer->moveDirection = ladder->GetLadderDirection();
  racer->UpdateRotation();
  racer->SetAnimBool("OnLadder", true);
  racer->SetLastPlatform(ladder);
  racer->ResetAreaForce();

  Vector3 placed = closest + offset.Normalized() * offSet;
  placed.z = 0.0f;
  racer->MoveTo(placed);
}

void LadderControl::ExitLadder() {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->playerState = PlayerState::OnAir;
  racer->SetAnimBool("OnLadder", false);
  racer->UpdateSpeedMultiplier(1.0f / multiplier);
}
