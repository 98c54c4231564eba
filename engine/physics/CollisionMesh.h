#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

/// Triangles for a mesh collider, in the object's local frame. A triangle's front face is the side from which its
/// corners run clockwise; rays only hit front faces.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  ///< three vertex indices per triangle
};

}  // namespace engine
