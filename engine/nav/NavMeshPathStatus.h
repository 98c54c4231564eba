#pragma once

namespace engine {

enum class NavMeshPathStatus {
  /// The path reaches the destination.
  PathComplete = 0,
  /// The destination cannot be reached; the path ends at the reachable point nearest to it.
  PathPartial = 1,
  /// No path: the start or the destination is off the mesh, or the search failed.
  PathInvalid = 2,
};

}  // namespace engine
