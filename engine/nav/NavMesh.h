#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshBuildSource.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPath.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

namespace detail {
struct DetourMeshDeleter;
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
}  // namespace detail

/// A navigation mesh of the race plane (world x along the track, world y up) and the queries on it. Built once from
/// the level's geometry; every point handed in is projected onto the plane along the depth axis, every point handed
/// out lies at `NavMeshBuildSettings::planeDepth`. Main thread only: the queries share one search state.
class NavMesh {
 public:
  /// Builds a mesh from walkable and obstacle sources. Without walkable sources the plane is the rectangle around the
  /// obstacles grown by `planeMargin`. Returns null, after logging why, when nothing walkable results.
  static std::shared_ptr<NavMesh> Build(const std::vector<NavMeshBuildSource>& sources,
                                        const NavMeshBuildSettings& settings = {});

  /// A mesh from the bytes `Data` gave, which must be exactly those bytes (Detour checks only their header).
  /// Returns null, after logging why, when Detour refuses them.
  static std::shared_ptr<NavMesh> FromData(const std::vector<unsigned char>& data,
                                           const NavMeshBuildSettings& settings = {});

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  /// The nearest mesh point within `maxDistance` (in the plane) of `point`; false when there is none.
  bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const;
  /// Finds a path from `from` to `to`, each first taken onto the mesh within the settings' sample distance. Returns
  /// false (and an invalid path) when either end is off the mesh; an unreachable destination gives a partial path
  /// that ends at the nearest reachable point.
  bool CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const;

  /// The built mesh as bytes, to be kept and loaded again with `FromData` by the same build of the program.
  std::vector<unsigned char> Data() const;

  int PolygonCount() const { return polygonCount_; }
  const NavMeshBuildSettings& Settings() const { return settings_; }

 private:
  struct Detour;
  NavMesh(const NavMeshBuildSettings& settings, std::unique_ptr<Detour> detour, int polygonCount);
  /// The mesh with its query set up; null, after logging why, when the query cannot be.
  static std::shared_ptr<NavMesh> WithQuery(const NavMeshBuildSettings& settings, detail::DetourMeshPtr mesh,
                                            int polygonCount);

  NavMeshBuildSettings settings_;
  std::unique_ptr<Detour> detour_;
  int polygonCount_ = 0;
};

}  // namespace engine
