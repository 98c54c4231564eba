/*
 * Skips rotation work that would change nothing by comparing exact bits, not a tolerance: `TurnTo`
 * before writing the transform, `Aim` before recomputing a look rotation.
 */
#include "race/racer/Facing.h"

#include "engine/core/Transform.h"
#include "engine/math/SameBits.h"

bool Facing::TurnTo(engine::Transform& transform, const engine::Quaternion& rotation) {
  const engine::Quaternion local = transform.LocalRotationFor(rotation);
  if (engine::SameBits(local, transform.LocalRotation())) return false;
  transform.SetLocalRotation(local);
  return true;
}

const engine::Quaternion& Facing::Aim::Along(const engine::Vector3& direction) {
  // `known_` forces the first computation, when `direction_` holds nothing asked for yet.
  if (!known_ || !engine::SameBits(direction, direction_)) {
    rotation_ = engine::Quaternion::LookRotation(direction);
    direction_ = direction;
    known_ = true;
  }
  return rotation_;
}
