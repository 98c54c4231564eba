/*
 * Runs a racer's slide down a pole as a routine that ends in one of two ways: it finds ground and
 * sets the racer running, or a jump stops it and launches the racer. The exit values are copied
 * from the pole at entry, so neither ending needs the pole again.
 */
#include "race/obstacles/PoleControl.h"

#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "race/obstacles/PolePlatform.h"
#include "race/racer/Controller.h"
#include "race/racer/StateManager.h"

using engine::Vector3;

namespace {
// The snap keeps the racer's depth, so both endings bring it back to 0 here.
void FlattenDepth(Controller& racer) {
  Vector3 position = racer.GetTransform()->Position();
  position.z = 0.0f;
  racer.MoveTo(position);
}
}  // namespace

void PoleControl::Awake() {
  control = GetComponent<Controller>();
  stateManager = GetComponent<StateManager>();
}

void PoleControl::StopControl() {
  if (slideRoutine_) StopCoroutine(slideRoutine_);
  slideRoutine_ = {};
}

void PoleControl::StartPole(PolePlatform* pole) {
  Controller* racer = control.Get();
  if (!racer || !pole || !racer->canInteraction) return;
  if (racer->GetLastPlatform() == pole) return;

  exitDirection = pole->exitDirection;
  exitForce = pole->GetExitForce();
  downSpeed = pole->downGravity;
  moveForceState = pole->disabledXVelocity;
  racer->SetAnimInt("PoleType", static_cast<int>(pole->poleType));
  racer->SetAnimBool("OnPole", true);

  racer->playerState = PlayerState::OnPole;
  racer->ResetVelocity();
  racer->moveDirection = Vector3::down;
  racer->SetLastPlatform(pole);
  racer->ResetAreaForce();
  Snap(pole);

  // Ends a slide still running from another pole, so that two routines do not pull the racer at
  // once.
  StopControl();
  slideRoutine_ = StartCoroutine(MoveOnPole());
}

void PoleControl::Snap(PolePlatform* pole) {
  Controller* racer = control.Get();
  if (!racer || !pole) return;
  const Vector3 position = racer->GetTransform()->Position();
  racer->MoveTo(position + Vector3(pole->GetTransform()->Position().x - position.x, 0.0f, 0.0f));
}

engine::Routine PoleControl::MoveOnPole() {
  auto onGround = [this] {
    const StateManager* states = stateManager.Get();
    // Without a state manager ground is never found, and the slide lasts until it is stopped.
    return states && states->CheckGround();
  };
  // Probed before the first pull, so a racer already on ground goes straight to the ending without
  // any force.
  bool onGorund = onGround();
  while (!onGorund) {
    if (Controller* racer = control.Get()) {
      if (engine::Rigidbody* body = racer->GetRigidbody()) body->AddForce(Vector3::down * downSpeed);
    }
    onGorund = onGround();
    co_await engine::WaitForEndOfFrame{};
  }
  // The routine is finishing by itself; with the handle emptied, a later StopControl has nothing
  // to stop.
  slideRoutine_ = {};
  Controller* racer = control.Get();
  if (!racer) co_return;
  racer->SetAnimBool("OnPole", false);
  racer->ResetVelocity();
  racer->moveDirection = exitDirection;
  racer->playerState = PlayerState::OnGround;
  FlattenDepth(*racer);
}

void PoleControl::JumpOnPole() {
  // The slide has to stop before the state changes, or it would keep pulling the racer down and
  // later put it in the ground state in the middle of its jump.
  StopControl();
  Controller* racer = control.Get();
  if (!racer) return;
  racer->SetAnimBool("isJumped", true);
  racer->SetAnimBool("OnPole", false);
  racer->ResetVelocity();
  racer->moveDirection = exitDirection;
  racer->playerState = PlayerState::OnAir;
  FlattenDepth(*racer);
  racer->AddForce(exitForce, engine::ForceMode::Impulse);
  if (moveForceState) racer->DisableMoveForce();
}
