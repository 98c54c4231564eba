/*
 * Runs the Recast pipeline from flat polygons to a Detour mesh: triangles are rasterised into
 * voxels, obstacles are marked out, the clearance is eroded, and the remaining cells become
 * regions, contours, polygons and finally tile data. Each stage reads what an earlier one
 * produced, so the order is fixed. The intermediate Recast objects sit in owning pointers, so an
 * early return with an error message frees what has been built. World y runs along Detour's z
 * throughout; height only gives the flat plane some thickness in voxels.
 */
#include "engine/nav/RecastMeshBuilder.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::detail {

void DetourMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// The plane sits at Detour height 0 inside a thin slab of voxels.
constexpr float kCellHeight = 0.1f;
// With cells 0.1 high, the slab from -0.5 to 0.5 is ten layers with the plane in the middle.
constexpr float kSlabHalfHeight = 0.5f;
// Detour's default filter passes a polygon only when it shares a flag with the filter, so a usable
// polygon needs a non-zero one.
constexpr unsigned short kWalkableFlag = 1;

// Recast objects come from Recast's own allocator, so each type is released by its matching free
// function and not by delete.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

RecastMeshResult Failure(std::string why) {
  RecastMeshResult result;
  result.error = std::move(why);
  return result;
}

}  // namespace

RecastMeshResult BuildRecastMesh(const RecastMeshInput& input) {
  // The negated comparison refuses NaN as well; the size is a divisor in the steps below.
  if (!(input.cellSize > 0.0f)) return Failure("the cell size must be positive");
  if (input.agentRadius < 0.0f) return Failure("the agent radius must not be negative");

  // Walkable polygons become triangle fans at height 0; the bounds cover them all.
  std::vector<float> verts;
  std::vector<int> tris;
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (const PlanePolygon& polygon : input.walkable) {
    if (polygon.size() < 3) continue;
    // Three floats make one vertex, so after a single quad (12 floats) the next polygon's indices
    // start at 4.
    int base = static_cast<int>(verts.size() / 3);
    for (const PlanePoint& p : polygon) {
      verts.insert(verts.end(), {p.x, 0.0f, p.y});
      minX = std::min(minX, p.x);
      maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y);
      maxY = std::max(maxY, p.y);
    }
    // A fan around the first corner: a quad with base 4 gives (4, 5, 6) and (4, 6, 7). It covers
    // the polygon exactly because the polygon is convex.
    for (int i = 1; i + 1 < static_cast<int>(polygon.size()); ++i)
      tris.insert(tris.end(), {base, base + i, base + i + 1});
  }
  if (tris.empty()) return Failure("no walkable area was given");
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) {
    return Failure("the walkable area has non-finite coordinates");
  }

  // One cell of border on each side keeps the outline off the edge of the grid. A 10 by 6 plane at
  // cell size 0.5 spans 11 by 7 units, which makes 22 by 14 cells.
  float bmin[3] = {minX - input.cellSize, -kSlabHalfHeight, minY - input.cellSize};
  float bmax[3] = {maxX + input.cellSize, kSlabHalfHeight, maxY + input.cellSize};
  int width = 0;
  int height = 0;
  rcCalcGridSize(bmin, bmax, input.cellSize, &width, &height);
  // Detour stores vertices as 16-bit cell coordinates.
  if (width >= 0xffff || height >= 0xffff) return Failure("the plane is too large for the cell size");

  rcContext context(false);
  std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, width, height, bmin, bmax, input.cellSize, kCellHeight)) {
    return Failure("could not allocate the heightfield");
  }
  // Triangles are declared walkable outright and not by their slope, so the winding, which would
  // flip the normal, has no effect.
  std::vector<unsigned char> areas(tris.size() / 3, RC_WALKABLE_AREA);
  if (!rcRasterizeTriangles(&context, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid, 1)) {
    return Failure("could not rasterise the walkable area");
  }

  // Both are counted in voxels, 0.2 and 0.1 units; they are converted back when the Detour
  // parameters are filled.
  const int walkableHeight = 2;
  const int walkableClimb = 1;
  std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&context, walkableHeight, walkableClimb, *solid, *compact)) {
    return Failure("could not build the compact heightfield");
  }
  // The compact field holds its own copy of the open spans, and the solid one is not read again.
  solid.reset();

  // Obstacles are cut out first so that the erosion below keeps the agent radius away from them too.
  for (const PlanePolygon& polygon : input.obstacles) {
    if (polygon.size() < 3) continue;
    std::vector<float> obstacle;
    obstacle.reserve(polygon.size() * 3);
    for (const PlanePoint& p : polygon) obstacle.insert(obstacle.end(), {p.x, 0.0f, p.y});
    // Clears the area of the cells whose centre lies inside the outline, over the full slab height
    // so that the surface layer is caught.
    rcMarkConvexPolyArea(&context, obstacle.data(), static_cast<int>(polygon.size()), -kSlabHalfHeight, kSlabHalfHeight,
                         RC_NULL_AREA, *compact);
  }
  // Rounded up to whole cells: 0.5 at cell size 0.2 is 2.5, so 3 cells are eroded. A radius of 0
  // skips the erosion.
  int radiusCells = static_cast<int>(std::ceil(input.agentRadius / input.cellSize));
  if (radiusCells > 0 && !rcErodeWalkableArea(&context, radiusCells, *compact)) {
    return Failure("could not erode the walkable area");
  }

  // An area becomes a cell count: 1.0 at cell size 0.5 is 4 cells, which makes the merge size
  // below 28. The added 20 keeps small regions merging even when the minimum is 0.
  int minRegionCells = static_cast<int>(input.minRegionArea / (input.cellSize * input.cellSize));
  int mergeRegionCells = minRegionCells * 2 + 20;
  // The regions grow along the distance field, so it has to be built first.
  if (!rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, minRegionCells, mergeRegionCells)) {
    return Failure("could not build the regions");
  }

  std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
  int maxEdgeCells = static_cast<int>(input.maxEdgeLength / input.cellSize);
  if (!contours || !rcBuildContours(&context, *compact, input.maxSimplificationError, maxEdgeCells, *contours)) {
    return Failure("could not build the contours");
  }
  std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polyMesh(rcAllocPolyMesh());
  if (!polyMesh || !rcBuildPolyMesh(&context, *contours, DT_VERTS_PER_POLYGON, *polyMesh)) {
    return Failure("could not build the polygon mesh");
  }
  // Obstacles and erosion can remove all cells without a stage failing, so the empty result is
  // caught here.
  if (polyMesh->npolys == 0) return Failure("nothing walkable is left after the obstacles and the agent radius");
  std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&context, *polyMesh, *compact, input.cellSize * 6.0f, kCellHeight, *detail)) {
    return Failure("could not build the detail mesh");
  }
  for (int i = 0; i < polyMesh->npolys; ++i) {
    polyMesh->flags[i] = polyMesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;
  }

  // The parameters only borrow the arrays of the polygon and detail meshes; both must stay alive
  // until dtCreateNavMeshData has copied from them.
  dtNavMeshCreateParams params{};
  params.verts = polyMesh->verts;
  params.vertCount = polyMesh->nverts;
  params.polys = polyMesh->polys;
  params.polyAreas = polyMesh->areas;
  params.polyFlags = polyMesh->flags;
  params.polyCount = polyMesh->npolys;
  params.nvp = polyMesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = walkableHeight * kCellHeight;
  params.walkableRadius = input.agentRadius;
  params.walkableClimb = walkableClimb * kCellHeight;
  rcVcopy(params.bmin, polyMesh->bmin);
  rcVcopy(params.bmax, polyMesh->bmax);
  params.cs = input.cellSize;
  params.ch = kCellHeight;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Failure("could not create the Detour mesh data");
  DetourMeshPtr mesh(dtAllocNavMesh());
  if (!mesh) {
    dtFree(data);
    return Failure("could not allocate the Detour mesh");
  }
  // With DT_TILE_FREE_DATA the mesh frees the buffer itself once init has succeeded; after a
  // failure the buffer still belongs to this function.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Failure("could not initialise the Detour mesh");
  }
  RecastMeshResult result;
  result.mesh = std::move(mesh);
  result.polygonCount = params.polyCount;
  return result;
}

}  // namespace engine::detail
