#pragma once

#include "engine/math/Vector3.h"

namespace engine {

/// The answer of `NavMesh::SamplePosition`.
struct NavMeshHit {
  /// The nearest point on the mesh, at the plane's depth.
  Vector3 position = Vector3::zero;
  /// In-plane distance from the queried point to `position`.
  float distance = 0.0f;
  bool hit = false;
};

}  // namespace engine
