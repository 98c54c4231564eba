#pragma once

#include "engine/physics/RigidbodyConstraints.h"

#include <LinearMath/btVector3.h>

namespace engine {

/// Bullet's per-axis factors for a set of constraints: 0 on a frozen world axis, 1 elsewhere.
inline btVector3 LinearFactor(RigidbodyConstraints c) {
  return btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
                   HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
                   HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f);
}

inline btVector3 AngularFactor(RigidbodyConstraints c) {
  return btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
                   HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
                   HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f);
}

}  // namespace engine
