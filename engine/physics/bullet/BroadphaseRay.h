#pragma once

#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>

namespace engine {

/// A ray from `from` to `to` as the broadphase tests it against a box: Bullet's slab test over the ray's length,
/// after a test against the ray's own bounds, widened so rounding can never drop a box the slab test would take (most
/// boxes fail that cheap test when the ray is short).
///
/// Both tests only ever take more of a box that grows, so a box that holds another is crossed whenever the inner one
/// is: a walk may skip whatever lies in a box the ray does not cross.
struct BroadphaseRay {
  BroadphaseRay(const btVector3& from, const btVector3& to) : from(from) {
    const btVector3 direction = (to - from).normalized();
    for (int i = 0; i < 3; ++i) {
      directionInverse[i] = direction[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[i];
      signs[i] = directionInverse[i] < 0.0f;
    }
    length = direction.dot(to - from);
    const btScalar slack = 0.01f + 1e-4f * length;
    reachLo = from;
    reachLo.setMin(to);
    reachLo -= btVector3(slack, slack, slack);
    reachHi = from;
    reachHi.setMax(to);
    reachHi += btVector3(slack, slack, slack);
    scale = std::max({std::fabs(from.x()), std::fabs(from.y()), std::fabs(from.z())});
  }

  /// Whether the box `bounds` (min, max) overlaps the ray's widened bounds: the cheap half of Crosses, alone.
  [[gnu::always_inline]] bool Reaches(const btVector3 bounds[2]) const {
    const btVector3& min = bounds[0];
    const btVector3& max = bounds[1];
    return !(min.x() > reachHi.x() || max.x() < reachLo.x() || min.y() > reachHi.y() || max.y() < reachLo.y() ||
             min.z() > reachHi.z() || max.z() < reachLo.z());
  }

  /// Whether the ray crosses the box `bounds` (min, max); `entry` is the distance along the ray at which it enters,
  /// negative when the ray starts inside.
  [[gnu::always_inline]] bool Crosses(const btVector3 bounds[2], btScalar& entry) const {
    if (!Reaches(bounds)) return false;
    entry = 1.0f;
    return btRayAabb2(from, directionInverse, signs, bounds, entry, 0.0f, length);
  }

  btVector3 from;
  btVector3 directionInverse;
  unsigned int signs[3];
  btScalar length;  ///< from `from` to `to`
  btVector3 reachLo;
  btVector3 reachHi;
  btScalar scale;  ///< the largest magnitude of the start's coordinates, for rounding bounds
};

}  // namespace engine
