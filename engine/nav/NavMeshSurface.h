#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

/// Holds the navigation mesh of a level: the level builds it when it loads, from the geometry it hands over, and the
/// mesh lives as long as this component. Agents without a mesh of their own use the first surface found with one.
class NavMeshSurface : public Component {
  ENGINE_TYPE(NavMeshSurface)

  void Describe(FieldVisitor& visitor) override;

  NavMeshBuildSettings& Settings() { return settings_; }
  const NavMeshBuildSettings& Settings() const { return settings_; }

  /// Builds the mesh from `sources` with `Settings()`, replacing any earlier one; false (and no mesh) when the build
  /// fails.
  bool BuildNavMesh(const std::vector<NavMeshBuildSource>& sources);
  void RemoveData() { mesh_.reset(); }
  const std::shared_ptr<NavMesh>& Mesh() const { return mesh_; }

 private:
  NavMeshBuildSettings settings_;
  std::shared_ptr<NavMesh> mesh_;
};

}  // namespace engine
