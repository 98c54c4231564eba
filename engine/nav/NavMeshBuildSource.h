#pragma once

#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshArea.h"

namespace engine {

/// One piece of level geometry handed to the navigation-mesh build: a box or a triangle list in its own local space,
/// placed in the world by `localToWorld`. The build flattens it onto the race plane along the depth axis (world z),
/// so a box contributes the outline of its shadow on the plane.
struct NavMeshBuildSource {
  enum class Shape { Box, Triangles };

  Shape shape = Shape::Box;
  NavMeshArea area = NavMeshArea::NotWalkable;
  Matrix4x4 localToWorld = Matrix4x4::identity;
  /// Box centre and full size in local space.
  Vector3 center = Vector3::zero;
  Vector3 size = Vector3::one;
  /// Triangle vertices in local space and three indices per triangle.
  std::vector<Vector3> vertices;
  std::vector<int> indices;

  /// A box (for example a box collider's centre and size under its transform's local-to-world matrix).
  static NavMeshBuildSource Box(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                                NavMeshArea area);
  static NavMeshBuildSource Triangles(const Matrix4x4& localToWorld, std::vector<Vector3> vertices,
                                      std::vector<int> indices, NavMeshArea area);
};

}  // namespace engine
