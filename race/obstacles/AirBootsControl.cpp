/*
 * Keeps a racer in the air over a pad until a jump throws the racer off. StartAirBoots copies the
 * pad's settings and starts two coroutines, one for the lift and one for the turn toward the exit
 * side. JumpOnAirBoots stops both and applies the exit impulse. The lift works around
 * exitPosition, the hover height, and its hover loop ends once playerState is no longer
 * OnAirBoots.
 */
#include "race/obstacles/AirBootsControl.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "race/obstacles/AirBootsPlatform.h"
#include "race/racer/Controller.h"

using engine::Vector3;

void AirBootsControl::Awake() { control = GetComponent<Controller>(); }

void AirBootsControl::StopControl() {
  if (forceRoutine_) StopCoroutine(forceRoutine_);
  if (rotationRoutine_) StopCoroutine(rotationRoutine_);
  forceRoutine_ = {};
  rotationRoutine_ = {};
}

float AirBootsControl::RacerY() const {
  const Controller* racer = control.Get();
  return racer ? racer->GetTransform()->Position().y : 0.0f;
}

float AirBootsControl::VerticalSpeed() const {
  const Controller* racer = control.Get();
  const engine::Rigidbody* body = racer ? racer->GetRigidbody() : nullptr;
  return body ? body->Velocity().y : 0.0f;
}

void AirBootsControl::StartAirBoots(AirBootsPlatform* pad) {
  Controller* racer = control.Get();
  if (!racer || !pad || !racer->canInteraction) return;
  // Repeated contact with the same pad must not restart the lift, so the pad is remembered as the
  // last platform.
  if (racer->GetLastPlatform() == pad) return;

  racer->SetLastPlatform(pad);
  racer->playerState = PlayerState::OnAirBoots;
  airForcePower = pad->GetAirForce();
  forceAcceleration = pad->GetForceAcceleration();
  maxAirForce = pad->GetMaxAirForce();
  const engine::Transform* padTransform = pad->GetTransform();
  // Half the pad's local y scale above its position, plus 1.2: a pad at y 3 with scale 2 gives 3 +
  // 1 + 1.2 = 5.2.
  exitPosition = padTransform->Position().y + padTransform->LocalScale().y * 0.5f + 1.2f;
  exitForce = pad->exitDirection;
  // Only the side is kept for facing, so an x of 0 or less means left; exitForce keeps the full
  // vector for the jump.
  exitDirection = exitForce.x > 0.0f ? Vector3::right : Vector3::left;
  airBoots = pad;
  moveForceState = pad->disabledXVelocity;
  racer->SetAnimBool("OnAirBoots", true);

  // Routines from an earlier pad would otherwise run beside the new ones and add their forces on
  // top.
  StopControl();
  forceRoutine_ = StartCoroutine(ApplyAirForce());
  rotationRoutine_ = StartCoroutine(UpdateRotatiton());
}

void AirBootsControl::SetXVelocity() {
  Controller* racer = control.Get();
  const AirBootsPlatform* pad = airBoots.Get();
  engine::Rigidbody* body = racer ? racer->GetRigidbody() : nullptr;
  if (!racer || !pad || !body) return;
  const float padX = pad->GetTransform()->Position().x;
  const float racerX = racer->GetTransform()->Position().x;
  // Within 0.5 of the centre the sideways speed is reset. Further out it is aimed inward: with the
  // pad at x 10 and the racer at 8, a speed of -3 becomes 3.
  if (std::fabs(racerX - padX) < 0.5f) {
    racer->ResetXVelocity();
    return;
  }
  // Toward the centre with the speed's size kept; flipping the sign each frame would only make the racer jitter.
  const Vector3 velocity = body->Velocity();
  const float toward = padX > racerX ? 1.0f : -1.0f;
  body->SetVelocity(Vector3(std::fabs(velocity.x) * toward, velocity.y, velocity.z));
}

engine::Routine AirBootsControl::ApplyAirForce() {
  float currentAirForce = airForcePower;
  Vector3 airForceDirection = Vector3::up * airForcePower;
  currentGravity = gravity;

  // The climb: lift and gravity act together while the racer is pulled toward the pad's centre,
  // until the hover height is passed.
  while (RacerY() <= exitPosition) {
    if (Controller* racer = control.Get()) {
      racer->AddForce(Vector3::down * currentGravity, engine::ForceMode::Acceleration);
      racer->AddForce(airForceDirection, engine::ForceMode::Acceleration);
    }
    SetXVelocity();
    // The lift grows by forceAcceleration per second: from 20, at 10 per second, a frame of 0.02 s
    // gives 20.2.
    currentAirForce =
        engine::Mathf::Clamp(currentAirForce + forceAcceleration * engine::Time::DeltaTime(), 0.0f, maxAirForce);
    airForceDirection = Vector3::up * currentAirForce;
    co_await engine::WaitForEndOfFrame{};
  }
  currentAirForce = airForcePower;

  while (true) {
    Controller* racer = control.Get();
    if (!racer || racer->playerState != PlayerState::OnAirBoots) break;
    if (RacerY() > exitPosition) {
      // Above the hover height there is no lift, and tripled gravity while still rising cuts the
      // overshoot short.
      currentGravity = VerticalSpeed() > 0.0f ? gravity * 3.0f : gravity;
      racer->AddForce(Vector3::down * currentGravity, engine::ForceMode::Acceleration);
    } else {
      racer->AddForce(airForceDirection, engine::ForceMode::Acceleration);
      currentAirForce =
          engine::Mathf::Clamp(currentAirForce + forceAcceleration * engine::Time::DeltaTime(), 0.0f, maxAirForce);
      // Unless the racer is falling, the lift loses a fifth each frame, 20 becoming 16, which
      // damps the bobbing.
      if (!(VerticalSpeed() < 0.0f)) currentAirForce *= 0.8f;
      airForceDirection = Vector3::up * currentAirForce;
    }
    co_await engine::WaitForEndOfFrame{};
  }
  forceRoutine_ = {};
}

engine::Routine AirBootsControl::UpdateRotatiton() {
  Controller* racer = control.Get();
  if (!racer) co_return;
  const Vector3 startV = racer->moveDirection;
  if (startV == exitDirection) {
    rotationRoutine_ = {};
    co_return;
  }
  // One second at 180 degrees per second makes half a turn; a frame of 0.02 s adds 3.6 degrees.
  float timer = 1.0f;
  const float anglePerFrame = 180.0f;
  float startAngle = 0.0f;
  while (timer > 0.0f) {
    if (Controller* current = control.Get()) {
      current->UpdateRotation(engine::Quaternion::AngleAxis(startAngle, Vector3::up) * startV);
    }
    startAngle += anglePerFrame * engine::Time::DeltaTime();
    timer -= engine::Time::DeltaTime();
    co_await engine::WaitForEndOfFrame{};
  }
  // Frame times rarely add up to exactly one second, so the final facing is set outright.
  if (Controller* current = control.Get()) current->UpdateRotation(exitDirection);
  rotationRoutine_ = {};
}

void AirBootsControl::JumpOnAirBoots() {
  // Stopped first, so that no lift is added after the velocity reset; the impulse then starts from
  // rest.
  StopControl();
  Controller* racer = control.Get();
  if (!racer) return;
  racer->SetAnimBool("OnGround", false);
  racer->SetAnimBool("OnAirBoots", false);
  racer->SetAnimBool("isJumped", true);
  racer->ResetVelocity();
  racer->playerState = PlayerState::OnAir;
  racer->moveDirection = exitDirection;
  racer->AddForce(exitForce, engine::ForceMode::Impulse);
  if (moveForceState) racer->DisableMoveForce();
}

float AirBootsControl::GetDistancePower() const {
  const AirBootsPlatform* pad = airBoots.Get();
  const float scale = pad ? pad->GetTransform()->LocalScale().y : 1.0f;
  // Gives 0.4 at the hover height and more below it: with exitPosition 5.2, scale 2 and the racer
  // at 4.2, it is 0.4 + 0.5 * 0.6 = 0.7. The result is not clamped.
  return 0.4f + (exitPosition - RacerY()) / scale * 0.6f;
}
