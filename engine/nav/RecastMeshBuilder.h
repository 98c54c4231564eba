#pragma once

#include <memory>
#include <string>
#include <vector>

class dtNavMesh;

namespace engine::detail {

/// A point of the race plane: world x and world y.
struct PlanePoint {
  float x = 0.0f;
  float y = 0.0f;
};

/// A convex polygon of the race plane, in either winding.
using PlanePolygon = std::vector<PlanePoint>;

struct DetourMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;

/// What the Recast pipeline needs: the walkable area and the obstacles cut out of it, both flattened onto the
/// race plane, and the voxel settings in world units.
struct RecastMeshInput {
  std::vector<PlanePolygon> walkable;
  std::vector<PlanePolygon> obstacles;
  float cellSize = 0.2f;
  float agentRadius = 0.5f;
  float minRegionArea = 1.0f;
  float maxEdgeLength = 12.0f;
  float maxSimplificationError = 1.3f;
};

struct RecastMeshResult {
  DetourMeshPtr mesh;
  int polygonCount = 0;
  /// Why no mesh was built; empty on success.
  std::string error;
};

/// Voxelises the plane, carves the obstacles, keeps `agentRadius` of clearance from every edge and builds a
/// single-tile Detour mesh. In Detour space the race plane is the x/z ground plane at height 0: Detour (x, y, z) is
/// world (x, 0, y).
RecastMeshResult BuildRecastMesh(const RecastMeshInput& input);

}  // namespace engine::detail
