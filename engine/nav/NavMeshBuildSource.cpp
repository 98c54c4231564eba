/*
 * Two factories each fill the fields of one shape kind and leave the other kind's at their
 * defaults, so a reader checks the shape before it uses the geometry.
 */
#include "engine/nav/NavMeshBuildSource.h"

#include <utility>

namespace engine {

NavMeshBuildSource NavMeshBuildSource::Box(const Matrix4x4& localToWorld, const Vector3& center, const Vector3& size,
                                           NavMeshArea area) {
  NavMeshBuildSource source;
  source.shape = Shape::Box;
  source.area = area;
  source.localToWorld = localToWorld;
  source.center = center;
  source.size = size;
  return source;
}

NavMeshBuildSource NavMeshBuildSource::Triangles(const Matrix4x4& localToWorld, std::vector<Vector3> vertices,
                                                 std::vector<int> indices, NavMeshArea area) {
  NavMeshBuildSource source;
  source.shape = Shape::Triangles;
  source.area = area;
  source.localToWorld = localToWorld;
  // The arrays come in by value and are moved on, so a caller that passes temporaries pays for no
  // copy.
  source.vertices = std::move(vertices);
  source.indices = std::move(indices);
  return source;
}

}  // namespace engine
