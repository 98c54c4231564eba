#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

/// Turning a racer's model and its icons, which the racer's frame re-aims every frame though they rarely turn.
namespace Facing {

/// Sets `transform`'s world rotation to `rotation`, unless the local rotation that gives it is the one it already has
/// bit for bit: then nothing changes, and the transform and its children are not marked changed. Reports whether it
/// turned.
bool TurnTo(engine::Transform& transform, const engine::Quaternion& rotation);

/// `Quaternion::LookRotation(direction)` for the direction last asked for, worked out again only when the direction's
/// bits change: a racer aims its model along the same direction frame after frame.
class Aim {
 public:
  const engine::Quaternion& Along(const engine::Vector3& direction);

 private:
  bool known_ = false;
  engine::Vector3 direction_;
  engine::Quaternion rotation_;
};

}  // namespace Facing
