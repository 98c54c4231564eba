/*
 * Carries a racer up a rope by setting its position instead of applying forces. The grab copies
 * the rope's exit values and starts a routine that, each frame, places the racer beside the held
 * segment, raises it and picks the nearest segment again. The routine has no check for the rope's
 * top, so it runs until it is stopped or no segment is held.
 */
#include "race/obstacles/RopeControl.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ForceMode.h"
#include "race/obstacles/Rope.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void RopeControl::Awake() { control = GetComponent<Controller>(); }

void RopeControl::StopControl() {
  if (climb_) StopCoroutine(climb_);
  climb_ = {};
}

void RopeControl::UpdateActiveRope(Rope* newRope) { activeRope = newRope; }

void RopeControl::StartRope(Rope* rope) {
  Controller* racer = control.Get();
  if (!racer || !rope || !racer->canInteraction) return;
  // Compared through the parent rope because each segment is a platform of its own; otherwise a
  // neighbouring segment could catch the racer right after it let go.
  if (racer->GetLastPlatform() == rope->GetParentRope()) return;

  activeRope = rope;
  rope->AddForce(racer->moveDirection);
  speedMultiplier = rope->ropeMultiplier;
  exitDirection = rope->exitDirection;
  exitForce = rope->GetExitForce();
  moveForceState = rope->disabledXVelocity;

  racer->ResetVelocity();
  racer->playerState = PlayerState::OnRope;
  racer->ResetAreaForce();
  racer->doubleJumped = true;
  Snap(rope);
  racer->SetAnimBool("OnRope", true);
  racer->SetLastPlatform(rope->GetParentRope());
  racer->ResetAnimOffset();

  StopControl();
  climb_ = StartCoroutine(UpdateRopePosition());
}

void RopeControl::Snap(Rope* rope) {
  Controller* racer = control.Get();
  if (!racer || !rope) return;
  const Vector3 position = racer->GetTransform()->Position();
  racer->MoveTo(Vector3(rope->GetTransform()->Position().x + 0.3f, position.y, 0.0f));
}

engine::Routine RopeControl::UpdateRopePosition() {
  Controller* racer = control.Get();
  if (!racer) co_return;
  // The climb starts at a fifth of the rope's factor and eases toward the whole. With a factor of
  // 1 and a move speed of 10 it starts at 2 m/s; a frame of 0.02 s then raises the multiplier from
  // 0.2 to 0.232.
  float multiplier = speedMultiplier * 0.2f;
  float moveSpeed = racer->moveSpeed * multiplier;
  // Fixed for the whole climb: a racer running right gets -1, so an offset of 0.4 holds it 0.4 to
  // the left of the segment.
  const float direction = racer->moveDirection.x > 0.0f ? -1.0f : 1.0f;

  while (Rope* held = activeRope.Get()) {
    racer = control.Get();
    if (!racer) co_return;
    const float dt = engine::Time::DeltaTime();
    const Vector3 segment = held->GetTransform()->Position();
    const Vector3 target = Vector3(segment.x, 0.0f, segment.z) + ropeOffset * direction;
    const Vector3 position = racer->GetTransform()->Position();
    // Only x is eased toward the segment; depth is taken over at once, and height comes from the
    // climb alone.
    racer->MoveTo(
        Vector3(engine::Mathf::Lerp(position.x, target.x, dt * 20.0f), position.y + moveSpeed * dt, target.z));
    multiplier = engine::Mathf::Lerp(multiplier, speedMultiplier, dt * 2.0f);
    moveSpeed = racer->moveSpeed * multiplier;
    // A null answer ends the loop on its next test.
    activeRope = held->GetClosestRope(*racer);
    co_await engine::WaitForEndOfFrame{};
  }
  climb_ = {};
}

void RopeControl::ExitRope() {
  // The climb must end first, or its next pass would set the position again and work against the
  // launch.
  StopControl();
  Controller* racer = control.Get();
  if (!racer) return;
  racer->SetAnimBool("OnRope", false);
  racer->SetAnimBool("isJumped", true);
  racer->ResetVelocity();
  racer->moveDirection = exitDirection;
  racer->playerState = PlayerState::OnAir;
  racer->UpdatePlayerPosition();
  racer->AddForce(exitForce, engine::ForceMode::Impulse);
  if (moveForceState) racer->DisableMoveForce();
}
