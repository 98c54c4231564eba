/*
 * Hands a racer's movement to its animation and back, with two flags. `applyRootMotion` lets the
 * clip move the model; `rootMotionActive` on the racer lasts from the start of the move until the
 * animation state is left. `EndMotion` only fires the trigger that ends the clip; the body is
 * moved and racing resumes in `ExitRootMotion`, which `MotionAnimation` calls.
 */
#include "race/racer/RootMotionManager.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/Collider.h"
#include "race/physics/PhysicsExtensions.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void RootMotionManager::Start() {
  control = GetComponentInParent<Controller>();
  Controller* racer = control.Get();
  if (!racer) return;
  coll = racer->GetComponent<engine::CapsuleCollider>();
  if (engine::Animator* animator = GetComponent<engine::Animator>()) {
    animator->SetApplyRootMotion(true);
    // The handler looks the manager up through an `ObjectRef` on each call instead of holding a
    // bare pointer that could outlive it.
    engine::ObjectRef<RootMotionManager> self = this;
    animator->SetAnimatorMoveHandler([self] {
      if (RootMotionManager* manager = self.Get()) manager->OnAnimatorMove();
    });
  }
  animLocalPosition = GetTransform()->LocalPosition();
  controlOffset = racer->GetTransform()->Position() - GetTransform()->Position();
}

void RootMotionManager::OnAnimatorMove() {
  if (!applyRootMotion) return;
  if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->ApplyBuiltinRootMotion();
}

// Ending here clears `applyRootMotion` at once, while an end found by `OverlapWatch` leaves it set
// until `ResetRootMotion`.
void RootMotionManager::MotionCollision() {
  if (applyRootMotion) {
    EndMotion();
  } else {
    StartRootMotion();
  }
  applyRootMotion = !applyRootMotion;
}

void RootMotionManager::StartRootMotion() {
  engine::Log::Info("StartRootMotion");
  Controller* racer = control.Get();
  if (!racer) return;
  racer->ResetVelocity();
  racer->SetAnimTrigger("Motion");
  racer->rootMotionActive = true;
  StartCoroutine(OverlapWatch());
}

engine::Routine RootMotionManager::OverlapWatch() {
  // The first 0.3 s go unchecked, giving the model time to leave the volume that started the move;
  // otherwise that volume could end it straight away.
  co_await engine::WaitForSeconds{0.3f};
  while (true) {
    engine::CapsuleCollider* capsule = coll.Get();
    if (!capsule) co_return;
    // The capsule as if it stood where the model is now; every layer but "ignore raycast".
    const Vector3 offset = GetTransform()->Position() - capsule->GetTransform()->TransformPoint(capsule->Center());
    for (engine::Collider* found : PhysicsExtensions::OverlapCapsuleMoved(*capsule, offset, ~(1 << 2))) {
      if (found->CompareTag("RootMotion")) {
        EndMotion();
        co_return;
      }
    }
    co_await engine::NextFrame{};
  }
}

void RootMotionManager::EndMotion() {
  engine::Log::Info("EndMotion");
  if (Controller* racer = control.Get()) racer->SetAnimTrigger("Motion");
}

void RootMotionManager::ExitRootMotion() {
  engine::Log::Info("ExitRootMotion");
  // The body must catch up before `ResetRootMotion`, which clears the flag tested here.
  if (Controller* racer = control.Get(); racer && racer->rootMotionActive) UpdateRootPosition();
  ResetRootMotion();
}

void RootMotionManager::StopMotion() {
  StopAllCoroutines();
  const Controller* racer = control.Get();
  // Both flags are tested because `applyRootMotion` may already be off while the clip plays out. A
  // caller that clears `rootMotionActive` must therefore do so after this call, or the model could
  // stay displaced.
  if (applyRootMotion || (racer && racer->rootMotionActive)) GetTransform()->SetLocalPosition(animLocalPosition);
  applyRootMotion = false;
}

void RootMotionManager::UpdateRootPosition() {
  Controller* racer = control.Get();
  if (!racer) return;
  const Vector3 target = GetTransform()->Position() + controlOffset;
  // The distance is taken before the body moves. If body and model both start at x = 0 and the
  // clip takes the model to 5, `MoveTo` brings the body to 5 and carries its child model to 10;
  // subtracting 5 puts the model back at 5.
  const Vector3 delta = target - racer->GetTransform()->Position();
  racer->MoveTo(target);
  GetTransform()->SetPosition(GetTransform()->Position() - delta);
}

void RootMotionManager::ResetRootMotion() {
  applyRootMotion = false;
  Controller* racer = control.Get();
  if (!racer) return;
  // Reading and clearing the flag in one step means a repeated call does not set the speed again.
  const bool wasMoving = std::exchange(racer->rootMotionActive, false);
  // A racer reset during the move (eliminated, finished) stays out of the race.
  if (wasMoving && racer->isGamePlaying) racer->SetAfterMotionSpeed(1.0f);
}
