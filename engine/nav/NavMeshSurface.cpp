#include "engine/nav/NavMeshSurface.h"

namespace engine {

bool NavMeshSurface::BuildNavMesh(const std::vector<NavMeshBuildSource>& sources) {
  mesh_ = NavMesh::Build(sources, settings_);
  return mesh_ != nullptr;
}

}  // namespace engine
