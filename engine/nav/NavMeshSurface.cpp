/*
 * Describes the build settings but not the mesh, which exists only after a build and is replaced
 * even by a failed one.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {

void NavMeshSurface::Describe(FieldVisitor& visitor) {
  Component::Describe(visitor);
  visitor.Field("settings", settings_);
}

bool NavMeshSurface::BuildNavMesh(const std::vector<NavMeshBuildSource>& sources) {
  mesh_ = NavMesh::Build(sources, settings_);
  return mesh_ != nullptr;
}

}  // namespace engine
