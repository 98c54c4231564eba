#pragma once

#include "engine/json/JsonRecord.h"

namespace engine {

/// How the race plane is turned into a navigation mesh. Lengths are world units.
struct NavMeshBuildSettings {
  /// The walkable area keeps this clearance from obstacles and from its own outer edge.
  float agentRadius = 0.5f;
  /// Voxel size of the build; smaller follows the geometry more closely and costs more to build.
  float cellSize = 0.2f;
  /// World z of the plane; path corners and sampled points lie at this depth.
  float planeDepth = 0.0f;
  /// When no walkable source is given, the plane is the rectangle around all obstacles grown by this much.
  float planeMargin = 4.0f;
  /// Walkable islands smaller than this (square units) are dropped.
  float minRegionArea = 1.0f;
  /// How far (in the plane) a queried point may lie from the mesh and still be taken onto it.
  float sampleDistance = 2.0f;
  ENGINE_RECORD(NavMeshBuildSettings, agentRadius, cellSize, planeDepth, planeMargin, minRegionArea, sampleDistance)
};

}  // namespace engine
