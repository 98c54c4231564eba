/*
 * Drives a test racer from outside: start moves and set-up calls change the `Controller` and its
 * rigid body, and a pair of per-step methods keeps it running. `UpdatePlayerState` probes the
 * geometry and writes `playerState`; `UpdatePhysics` reads that state to choose the forces of the
 * step. The two also share the run's own clock, which the drive advances and the probe reads when
 * a slide down a wall begins. Methods that find no controller or body do nothing or return a
 * neutral value.
 */
#include "race/tools/CollisionCheck.h"

#include <cmath>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/physics/Physics.h"
#include "race/physics/PhysicsExtensions.h"
#include "race/pieces/BreakForce.h"
#include "race/pieces/SlidePlatform.h"
#include "race/racer/Controller.h"
#include "race/racer/RacerDrive.h"

using engine::Vector3;

namespace {
// A hit without a collider gives null, the same answer as a collider without a `T`.
template <class T>
T* PieceOf(const engine::RaycastHit& hit) {
  return hit.collider ? hit.collider->GetComponent<T>() : nullptr;
}
}  // namespace

void CollisionCheck::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("control", control);
  visitor.Field("coll", coll);
  visitor.Field("rigid", rigid);
  visitor.Field("groundLayerMask", groundLayerMask.value);
}

// Only empty references are filled, so one that is already set is kept.
void CollisionCheck::Awake() {
  if (!control) control = GetComponent<Controller>();
  if (!coll) coll = GetComponent<engine::CapsuleCollider>();
  if (!rigid) rigid = GetComponent<engine::Rigidbody>();
}

Vector3 CollisionCheck::Velocity() const { return rigid ? rigid->Velocity() : Vector3::zero; }

void CollisionCheck::SetVelocity(const Vector3& velocity) {
  if (rigid) rigid->SetVelocity(velocity);
}

// ---------------------------------------------------------------------------------------------------------------
// Start moves

void CollisionCheck::NormalJump() { Jump(false); }

void CollisionCheck::DoubleJump() { Jump(true); }

// The old vertical speed has to go before the impulse is added; otherwise a jump made while
// falling would come out lower than one made from rest.
void CollisionCheck::Jump(bool inAir) {
  Controller* racer = Racer();
  if (!racer) return;
  racer->ResetYVelocity();
  racer->CheckStopped();
  AddForce(Vector3(0.0f, RacerDrive::JumpImpulse(racer->jumpPower, racer->doubleJumpPower, inAir), 0.0f),
           engine::ForceMode::Impulse);
  racer->UpdateLastJumpTime();
}

// The run speed in x and z is kept and the impulse adds to it, unlike `SwingJump`, which starts
// from a standstill.
void CollisionCheck::TrampolineJump(const Vector3& direction) {
  const Vector3 v = Velocity();
  SetVelocity(Vector3(v.x, 0.0f, v.z));
  AddForce(direction, engine::ForceMode::Impulse);
  if (Controller* racer = Racer()) racer->lastJumpTime = engine::Time::CurrentTime();
}

void CollisionCheck::SwingJump(const Vector3& force) {
  SetVelocity(Vector3::zero);
  AddForce(force, engine::ForceMode::Impulse);
  if (Controller* racer = Racer()) racer->UpdateLastJumpTime();
}

void CollisionCheck::AddForce(const Vector3& force, engine::ForceMode mode) {
  if (rigid) rigid->AddForce(force, mode);
}

// ---------------------------------------------------------------------------------------------------------------
// Set-up

void CollisionCheck::SetDefultSpeed() {
  // `speedMultiplier` is not part of this speed; it comes in with the first free-running step of
  // `UpdatePhysics`.
  const Controller* racer = Racer();
  if (!racer) return;
  SetVelocity(Vector3(racer->moveDirection.x * racer->moveSpeed, 0.0f, Velocity().z));
}

void CollisionCheck::ResetVelocity() { SetVelocity(Vector3::zero); }

void CollisionCheck::ResetRigid() {
  SetVelocity(Vector3::zero);
  if (Controller* racer = Racer()) {
    racer->moveForceDisabled = false;
    racer->UpdateSpeedMultiplier(1.0f);
  }
}

void CollisionCheck::DisableMoveForce() {
  if (Controller* racer = Racer()) DisableMoveForce(racer->gravity);
}

// The suspension lasts until `UpdatePhysics` meets a state other than `OnAir`. If the racer still
// counts as `OnGround` at that step, `g` acts for that one step and the normal drive is back on
// the next.
void CollisionCheck::DisableMoveForce(float g) {
  if (Controller* racer = Racer()) {
    racer->moveForceDisabled = true;
    racer->disabledGravity = g;
  }
}

void CollisionCheck::ChanceDirection() {
  if (Controller* racer = Racer()) racer->ReverseMoveDirection();
}

void CollisionCheck::UpdateSpeedMultiplier(float multiplier) {
  if (Controller* racer = Racer()) racer->UpdateSpeedMultiplier(multiplier);
}

void CollisionCheck::SetDirection(const Vector3& direction) {
  if (Controller* racer = Racer()) racer->moveDirection = direction;
}

void CollisionCheck::SetPlayerState(PlayerState state) {
  if (Controller* racer = Racer()) racer->playerState = state;
}

// Without a controller the racer counts as standing on the ground, so `PlayerOnWall` is false as
// well.
PlayerState CollisionCheck::GetPlayerState() const {
  const Controller* racer = Racer();
  return racer ? racer->playerState : PlayerState::OnGround;
}

bool CollisionCheck::PlayerOnWall() const {
  const PlayerState state = GetPlayerState();
  return state == PlayerState::ClimbingUp || state == PlayerState::ClimbingDown;
}

float CollisionCheck::PlayerSpeedMultiplier() const {
  const Controller* racer = Racer();
  return racer ? racer->speedMultiplier : 1.0f;
}

// `UpdatePlayerState` and `GroundPosition` probe from the transform while the forces act on the
// body, so both are moved together. The sync then makes the new place known to the next physics
// query.
void CollisionCheck::SetPlayerPosition(const Vector3& position) {
  if (rigid) rigid->SetPosition(position);
  GetTransform()->SetPosition(position);
  engine::Physics::SyncTransforms();
}

float CollisionCheck::GetHalfPlayerHeight() const { return coll ? coll->Height() * 0.5f : 0.0f; }

// The direction of the run does not matter, and the speed factor is not counted. With `moveSpeed`
// 10, a velocity of -9.6 gives 0.96 and passes, while 9.4 gives 0.94 and fails. A `moveSpeed` of 0
// is turned away first because it is the divisor.
bool CollisionCheck::CheckMoveSpeed() const {
  const Controller* racer = Racer();
  if (!racer || racer->moveSpeed == 0.0f) return false;
  return std::fabs(std::fabs(Velocity().x / racer->moveSpeed) - 1.0f) <= 0.05f;
}

// ---------------------------------------------------------------------------------------------------------------
// Each step

Vector3 CollisionCheck::GroundPosition() const {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(GetTransform()->Position(), Vector3::down, hit, groundSnapReach,
                               groundLayerMask.value)) {
    // The ray ends on the surface, so half the height is added to stand the capsule on it: ground
    // at y = 2 and a half height of 0.9 give y = 2.9.
    return hit.point + Vector3::up * GetHalfPlayerHeight();
  }
  return Vector3::zero;
}

void CollisionCheck::CheckCollisions() {
  const engine::CapsuleCollider* capsule = coll.Get();
  if (!capsule) return;
  // Triggers are asked for explicitly, so a push volume that is a trigger is found too.
  for (engine::Collider* found : PhysicsExtensions::OverlapCapsule(*capsule, ~engine::Physics::IgnoreRaycastLayer,
                                                                   engine::QueryTriggerInteraction::Collide)) {
    for (const auto& used : usedCollisions) {
      if (used.Get() == found) return;
    }
    // Recorded before the `BreakForce` lookup, so colliders without one enter the list too. They
    // stay there until `ResetColliders`.
    usedCollisions.emplace_back(found);
    if (BreakForce* push = found->GetComponent<BreakForce>()) {
      engine::Log::Info("break force");
      AddForce(push->GetBreakDirection(), engine::ForceMode::VelocityChange);
      return;
    }
  }
}

// The order of the probes sets the priority: ground wins over a wall, and a wall over air. Each
// probe that decides returns at once, so the lines at the end are reached only when neither
// settled the state.
void CollisionCheck::UpdatePlayerState() {
  Controller* racer = Racer();
  if (!racer) return;
  CheckCollisions();

  const Vector3 p = GetTransform()->Position();
  const float vy = Velocity().y;
  const int mask = groundLayerMask.value;

  engine::RaycastHit groundHit;
  if (RacerDrive::FindGround(p, vy, GetHalfPlayerHeight(), mask, groundHit)) {
    // `PlayerOnWall` still sees the state of the previous probe here, so this test must come
    // before `playerState` is overwritten. A racer that reaches the ground from a wall turns
    // round, unless an area force is on and `wallDirectionUpdate` is not set.
    if (PlayerOnWall() && (!racer->areaForceApplyed || racer->wallDirectionUpdate)) racer->ReverseMoveDirection();
    racer->doubleJumped = false;
    racer->ResetLastPlatform();
    racer->playerState = PlayerState::OnGround;
    // On a slide the current speed factor is kept; other ground sets it back to 1.
    if (!PieceOf<SlidePlatform>(groundHit)) racer->SetSpeedMultiplier(1.0f);
    return;
  }

  engine::RaycastHit wallHit;
  if (RacerDrive::FindWall(p, GetTransform()->Rotation(), racer->moveDirection, GetHalfPlayerHeight(),
                           GetTransform()->LossyScale().x, mask, wallHit)) {
    // A slide met as a wall leaves the state and the speed factor as the previous step set them.
    if (PieceOf<SlidePlatform>(wallHit)) return;
    racer->doubleJumped = true;
    racer->CheckFirstTouch();
    racer->ResetLastPlatform();
    if (racer->areaForceApplyed && racer->wallDirectionUpdate &&
        engine::Time::CurrentTime() - racer->lastJumpTime < 0.2f) {
      racer->ResetAreaForce();
    }
    racer->SetSpeedMultiplier(1.0f);
    // A vertical speed of exactly 0 matches neither branch, so the racer falls through to `OnAir`
    // even though it touches a wall.
    if (vy > 0.0f) {
      racer->playerState = PlayerState::ClimbingUp;
      return;
    }
    if (vy < 0.0f) {
      // Only the step that begins the slide stamps the time. Stamping on each step would hold the
      // elapsed time near 0; as it is, a slide begun at 2.0 s has lasted 0.2 s when the clock
      // shows 2.2.
      if (racer->playerState != PlayerState::ClimbingDown) {
        racer->UpdateClimbTime();
        slideStartTime_ = simulatedTime_;
      }
      racer->playerState = PlayerState::ClimbingDown;
      return;
    }
  }

  racer->playerState = PlayerState::OnAir;
  // In the air the factor is kept only while a slide lies below.
  if (!RacerDrive::SlideBelow(p, GetHalfPlayerHeight(), mask)) racer->SetSpeedMultiplier(1.0f);
}

// The clock advances before the early returns, so steps with the drive suspended or in other
// states count as well.
void CollisionCheck::UpdatePhysics(float step) {
  Controller* racer = Racer();
  engine::Rigidbody* body = rigid.Get();
  if (!racer || !body) return;
  simulatedTime_ += step;
  // While suspended, the body gets only the downward force. The flag is cleared after that force,
  // so the run drive returns with the next step and never in the same one.
  if (racer->moveForceDisabled) {
    body->AddForce(Vector3::down * racer->disabledGravity, engine::ForceMode::Force);
    if (racer->playerState != PlayerState::OnAir) racer->moveForceDisabled = false;
    return;
  }
  if (!IsFreeRunning(racer->playerState)) return;
  // The engine clock stands still during a run: the slide down a wall is timed on the run's own clock.
  const float gravity =
      RacerDrive::Gravity(racer->playerState, racer->gravity, racer->climbGravity, simulatedTime_ - slideStartTime_);
  // The sign of `moveDirection.x` carries the side: direction -1, speed 10 and factor 1.5 ask for
  // -15 along x.
  RacerDrive::FreeRun(*body, gravity, racer->moveDirection.x * racer->moveSpeed * racer->speedMultiplier, step);
}
