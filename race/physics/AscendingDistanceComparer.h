#pragma once

#include "engine/physics/RaycastHit.h"

/// Orders ray-cast hits nearest first.
class AscendingDistanceComparer {
 public:
  /// -1 when `h1` is nearer, 1 when it is farther, 0 at the same distance.
  int Compare(const engine::RaycastHit& h1, const engine::RaycastHit& h2) const {
    if (h1.distance < h2.distance) return -1;
    if (h1.distance > h2.distance) return 1;
    return 0;
  }
  /// Strict "nearer than", for the standard sorts.
  bool operator()(const engine::RaycastHit& h1, const engine::RaycastHit& h2) const { return Compare(h1, h2) < 0; }
};
