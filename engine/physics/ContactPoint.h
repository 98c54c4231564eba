#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

/// One point where two colliders touch, seen from the receiver of the contact message.
struct ContactPoint {
  Vector3 point;
  /// Points from the other collider toward this one.
  Vector3 normal;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  /// Negative while the two overlap.
  float separation = 0.0f;
};

}  // namespace engine
