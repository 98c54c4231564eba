#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "race/racer/PlayerState.h"

namespace engine {
class Rigidbody;
}

/// The racer's own drive and probes, written once for the racer in a race (`Controller`, `StateManager`,
/// `JumpManager`) and for the jump-path simulator's test racer (`CollisionCheck`), so that a simulated flight is the
/// flight a racer makes.
class RacerDrive {
 public:
  /// How fast the horizontal speed closes on the run speed: this × the step of the way each fixed step.
  static constexpr float runEasing = 3.3f;

  /// The downward pull of a fixed step in `state`: `gravity`, except sliding down a wall, where it starts at
  /// `climbGravity` and grows by twice that each second of the slide.
  static float Gravity(PlayerState state, float gravity, float climbGravity, float secondsSliding);
  /// One fixed step of `step` seconds of the free-running drive on `body`: the pull `gravity` as a force, then the
  /// horizontal speed eased toward `runSpeed` and the depth speed zeroed.
  static void FreeRun(engine::Rigidbody& body, float gravity, float runSpeed, float step);
  /// The upward impulse of a jump: `jumpPower` from the ground or a wall, × `doubleJumpPower` in the air.
  static float JumpImpulse(float jumpPower, float doubleJumpPower, bool inAir);

  // Probes; `halfHeight` is half the capsule's height, `scaleX` the racer's x scale.
  /// Length of the ray down that finds ground.
  static float GroundReach(float halfHeight) { return 0.1f + halfHeight; }
  /// Length of the sweep along the move direction that finds walls.
  static float WallReach(float scaleX) { return 0.1f + scaleX * 0.5f; }
  /// Ground below `position` within the ground reach, for a racer falling or resting (`verticalSpeed` < 0.1).
  static bool FindGround(const engine::Vector3& position, float verticalSpeed, float halfHeight, engine::LayerMask mask,
                         engine::RaycastHit& hit);
  /// `FindGround` answered from `probe`, the result (`probeFound`, closest hit) of a longer ray straight down from the
  /// same position with the same mask. Within the ground reach the closest hit is the probe's when that lies inside
  /// it, and there is none when it lies beyond: a primitive's hit distance does not depend on the ray's length. A mesh
  /// hit's does (it is a fraction of the length), so under a mesh, and for a hit at either end of the reach, the
  /// ground ray is cast again.
  static bool FindGroundFrom(bool probeFound, const engine::RaycastHit& probe, const engine::Vector3& position,
                             float verticalSpeed, float halfHeight, engine::LayerMask mask, engine::RaycastHit& hit);
  /// A slide within 5 m under the ground reach below `position`: a racer in the air above it keeps sliding.
  static bool SlideBelow(const engine::Vector3& position, float halfHeight, engine::LayerMask mask);
  /// A wall ahead along `direction`: a flat box (half height `halfHeight` × 0.8) swept over the wall reach.
  static bool FindWall(const engine::Vector3& position, const engine::Quaternion& rotation,
                       const engine::Vector3& direction, float halfHeight, float scaleX, engine::LayerMask mask,
                       engine::RaycastHit& hit);
};
