/*
 * Holds the arithmetic of running and jumping and the ray and box casts that find ground, slides
 * and walls. The functions keep no state: speeds, sizes and masks come in as arguments, and
 * results go out through the return value, `hit` or the body.
 */
#include "race/racer/RacerDrive.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "race/pieces/SlidePlatform.h"

using engine::Vector3;

float RacerDrive::Gravity(PlayerState state, float gravity, float climbGravity, float secondsSliding) {
  // With `climbGravity` 2, the pull is 2 at the start of the slide and 2 × (1 + 2 × 1.5) = 8 after
  // 1.5 seconds.
  if (state == PlayerState::ClimbingDown) return climbGravity * (1.0f + 2.0f * secondsSliding);
  return gravity;
}

void RacerDrive::FreeRun(engine::Rigidbody& body, float gravity, float runSpeed, float step) {
  body.AddForce(Vector3(0.0f, -gravity, 0.0f), engine::ForceMode::Force);
  const Vector3 velocity = body.Velocity();
  // A step of 0.02 s gives t = 0.066, so from rest toward 10 the speed becomes 0.66. The clamp
  // keeps steps longer than about 0.3 s from overshooting the run speed.
  const float t = engine::Mathf::Clamp01(step * runEasing);
  body.SetVelocity(Vector3(velocity.x + (runSpeed - velocity.x) * t, velocity.y, 0.0f));
}

float RacerDrive::JumpImpulse(float jumpPower, float doubleJumpPower, bool inAir) {
  return inAir ? jumpPower * doubleJumpPower : jumpPower;
}

bool RacerDrive::FindGround(const Vector3& position, float verticalSpeed, float halfHeight, engine::LayerMask mask,
                            engine::RaycastHit& hit) {
  return verticalSpeed < 0.1f &&
         engine::Physics::Raycast(position, Vector3::down, hit, GroundReach(halfHeight), mask.value);
}

bool RacerDrive::FindGroundFrom(bool probeFound, const engine::RaycastHit& probe, const Vector3& position,
                                float verticalSpeed, float halfHeight, engine::LayerMask mask,
                                engine::RaycastHit& hit) {
  if (!(verticalSpeed < 0.1f)) return false;
  const float reach = GroundReach(halfHeight);
  // The probe must reach at least as far as the ground ray, or a miss here would not prove that
  // there is no ground.
  if (!probeFound || probe.distance > reach) return false;
  // A hit at either end of the ground ray may or may not pass the broadphase's strict bounds test for that ray.
  if (probe.distance > 0.0f && probe.distance < reach && !dynamic_cast<const engine::MeshCollider*>(probe.collider)) {
    hit = probe;
    return true;
  }
  return FindGround(position, verticalSpeed, halfHeight, mask, hit);
}

bool RacerDrive::SlideBelow(const Vector3& position, float halfHeight, engine::LayerMask mask) {
  engine::RaycastHit below;
  // A half height of 1 gives a ray of 1.1 + 5 = 6.1. The piece that the ray reports must itself be
  // the slide; other ground above it hides it.
  return engine::Physics::Raycast(position, Vector3::down, below, GroundReach(halfHeight) + 5.0f, mask.value) &&
         below.collider && below.collider->GetComponent<SlidePlatform>() != nullptr;
}

bool RacerDrive::FindWall(const Vector3& position, const engine::Quaternion& rotation, const Vector3& direction,
                          float halfHeight, float scaleX, engine::LayerMask mask, engine::RaycastHit& hit) {
  // At 0.8 of the half height the box stops short of the capsule's ends, which keeps the floor
  // underfoot from counting as a wall.
  const Vector3 halfExtents(0.0f, halfHeight * 0.8f, 0.0f);
  return engine::Physics::BoxCast(position, halfExtents, direction, hit, rotation, WallReach(scaleX), mask.value);
}
