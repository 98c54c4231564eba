#pragma once

#include <memory>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSource.h"

/// The live ranking's course meshes by the geometry they were built from. A level built again from the same template
/// gets the mesh of its last build instead of building it again, as a level's baked navigation data would be. The
/// meshes of the `capacity` courses used last are kept (every map of the map order fits).
class CourseMeshCache {
 public:
  static constexpr std::size_t capacity = 16;

  /// The mesh of a course of these obstacle boxes: the one built before from the same sources, else a new one.
  /// Null, after the build has logged why, when nothing walkable results (not kept: the next call tries again).
  static std::shared_ptr<engine::NavMesh> Get(const std::vector<engine::NavMeshBuildSource>& sources);
  /// Forgets every kept mesh.
  static void Clear();
};
