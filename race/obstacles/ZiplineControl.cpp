/*
 * Hangs a racer below a zipline, sends it along the cable and lets it go. StartZipline sets the
 * racer's direction and speed and starts a timed exit; that timer or an earlier JumpOnZipline
 * leads to Leave, which takes back the speed factor and returns the racer to the air.
 */
#include "race/obstacles/ZiplineControl.h"

#include "engine/physics/ForceMode.h"
#include "race/obstacles/Zipline.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void ZiplineControl::Awake() { control = GetComponent<Controller>(); }

void ZiplineControl::StopControl() {
  if (exitRoutine_) StopCoroutine(exitRoutine_);
  exitRoutine_ = {};
}

void ZiplineControl::StartZipline(Zipline* zipline) {
  Controller* racer = control.Get();
  if (!racer || !zipline || !racer->canInteraction) return;
  if (racer->GetLastPlatform() == zipline) return;

  const Vector3 position = racer->GetTransform()->Position();
  const Vector3 closest = zipline->GetClosestPoint(position);
  const Vector3 offset = position - closest;
  // The racer must be no higher than the cable point and at least hangDistance away, so the
  // placement below draws it toward the cable.
  if (offset.y > 0.0f || offset.Magnitude() < hangDistance) return;

  racer->UpdateSpeedMultiplier(zipline->speedMultiplier);
  racer->playerState = PlayerState::OnZipline;
  racer->moveDirection = zipline->GetZiplineDirection();
  racer->UpdateRotation(racer->moveDirection.x > 0.0f ? Vector3::right : Vector3::left);
  racer->SetAnimBool("OnZipline", true);
  racer->SetLastPlatform(zipline);

  const float exitTime = CalculateZiplineExit(zipline->GetFinishPosition(), closest, zipline->speedMultiplier);
  // Kept for Leave, which passes on the reciprocal: 2 on entry, 0.5 on exit.
  multiplier = zipline->speedMultiplier;
  // A timer left from an earlier ride would otherwise end this one too soon.
  StopControl();
  exitRoutine_ = StartCoroutine(ZiplineExit(exitTime));

  Vector3 placed = closest + offset.Normalized() * hangDistance;
  placed.z = 0.0f;
  racer->MoveTo(placed);
  racer->ResetAnimOffset();
}

float ZiplineControl::CalculateZiplineExit(const Vector3& finishPosition, const Vector3& closestPosition,
                                           float ziplineMultiplier) const {
  const Controller* racer = control.Get();
  const float speed = (racer ? racer->moveSpeed : 0.0f) * ziplineMultiplier;
  // A ride that cannot move ends at once rather than waiting forever.
  if (!(speed > 0.0f)) return 0.0f;
  // For example, 19 units at a moveSpeed of 9.5 and a multiplier of 2 take 1 s.
  return Vector3::Distance(finishPosition, closestPosition) / speed;
}

engine::Routine ZiplineControl::ZiplineExit(float exitTime) {
  co_await engine::WaitForSeconds{exitTime};
  // Forgets the handle before leaving, as this routine is about to finish.
  exitRoutine_ = {};
  Leave();
}

void ZiplineControl::JumpOnZipline() {
  // Cancelling the timer keeps Leave from running a second time and applying the reciprocal twice.
  StopControl();
  Leave();
}

void ZiplineControl::Leave() {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->UpdateSpeedMultiplier(1.0f / multiplier);
  UpdateDirection();
  racer->SetAnimBool("OnZipline", false);
  racer->playerState = PlayerState::OnAir;
  racer->UpdatePlayerPosition();
  Vector3 position = racer->GetTransform()->Position();
  position.z = 0.0f;
  racer->MoveTo(position);
}

void ZiplineControl::UpdateDirection() {
  Controller* racer = control.Get();
  if (!racer) return;
  racer->AddForce(Vector3::up * exitImpulse, engine::ForceMode::Impulse);
  // Replaces the cable's slope with a level unit direction; a cable without sideways travel gives
  // left.
  racer->moveDirection = Vector3::Dot(Vector3::right, racer->moveDirection) > 0.0f ? Vector3::right : Vector3::left;
}
