#pragma once

namespace engine {

/// What a build source contributes to the navigation mesh: ground to walk on, or a hole cut out of it.
enum class NavMeshArea {
  Walkable = 0,
  NotWalkable = 1,
};

}  // namespace engine
