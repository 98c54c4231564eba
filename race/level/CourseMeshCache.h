#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuildSource.h"

/// The live ranking's course meshes by the geometry they were built from. A level built again from the same template
/// gets the mesh of its last build instead of building it again, as a level's baked navigation data would be. The
/// meshes of the `capacity` courses used last are kept in memory (the ranking's and the level check's course of every
/// map of the map order fit), and every mesh
/// built is kept in the data folder too, so that a new process of the same build loads it instead of building it.
class CourseMeshCache {
 public:
  static constexpr std::size_t capacity = 32;

  /// The mesh of a course of these obstacle boxes: the one kept in memory for the same sources, else the one kept in
  /// the data folder, else a new one (then kept in both). Null, after the build has logged why, when nothing walkable
  /// results (not kept: the next call tries again).
  static std::shared_ptr<engine::NavMesh> Get(const std::vector<engine::NavMeshBuildSource>& sources);
  /// Forgets every mesh kept in memory; the files stay.
  static void Clear();
  /// Where the meshes are kept in the data folder, one file per course.
  static std::string Folder();
};
