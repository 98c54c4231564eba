/*
 * Turns level geometry into a Detour navigation mesh and answers nearest-point and path queries on
 * it. Build flattens the sources into convex outlines for the Recast builder, while FromData
 * restores a mesh from saved bytes; both finish in WithQuery, which attaches the query object.
 * World x and y become Detour's x and z, with Detour's height held at 0, and answers are mapped
 * back with the configured plane depth. SamplePosition and CalculatePath both go through the small
 * answer cache in Detour::Nearest, so even const queries change shared state.
 */
#include "engine/nav/NavMesh.h"

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/diagnostics/Log.h"
#include "engine/nav/RecastMeshBuilder.h"

namespace engine {

namespace {

using detail::PlanePoint;
using detail::PlanePolygon;

constexpr int kMaxSearchNodes = 4096;
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 1024;
constexpr int kMaxReachable = 4096;
/// Detour's height is the plane's normal; the mesh is flat, so a small vertical reach is enough.
constexpr float kVerticalReach = 1.0f;

// Twice the signed area of the triangle o, a, b: positive for a left turn at a, zero when the
// points are collinear. With (0,0), (1,0), (0,1) it gives 1.
float Cross(const PlanePoint& o, const PlanePoint& a, const PlanePoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// Convex hull (monotone chain); fewer than three points or a degenerate outline gives an empty polygon.
PlanePolygon ConvexHull(std::vector<PlanePoint> points) {
  // The chain needs the points ordered by x, then y, so that one sweep in each direction traces
  // one side of the hull.
  std::sort(points.begin(), points.end(),
            [](const PlanePoint& a, const PlanePoint& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (points.size() < 3) return {};
  // A point is pushed at most once per sweep, so twice the input size is enough and k never runs
  // past the end.
  PlanePolygon hull(points.size() * 2);
  std::size_t k = 0;
  // The lower side, left to right. Popping on a cross product of 0 as well as on right turns
  // removes collinear and repeated points, such as the box corners that coincide once flattened.
  for (const PlanePoint& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // The upper side, right to left, starting at the second-last point because the last is already
  // on the hull. The bound `lower` keeps this sweep from popping the finished lower side.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    const PlanePoint& p = points[i];
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
    hull[k++] = p;
  }
  // The second sweep ends on the starting point again, so the repeat is cut off. Collinear input
  // such as (0,0), (1,1), (2,2) leaves two points here and is rejected below.
  hull.resize(k - 1);
  if (hull.size() < 3) return {};
  return hull;
}

// Drops the depth, so it must be applied after the transform to world space, not to local points.
PlanePoint Flatten(const Vector3& world) { return {world.x, world.y}; }

bool Finite(const PlanePoint& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

/// The outlines one source casts on the plane: one for a box, one per triangle for a triangle list.
std::vector<PlanePolygon> Outlines(const NavMeshBuildSource& source) {
  std::vector<PlanePolygon> outlines;
  if (source.shape == NavMeshBuildSource::Shape::Box) {
    Vector3 half = source.size * 0.5f;
    std::vector<PlanePoint> corners;
    // The three low bits of i choose the sign on each axis: i = 5 gives +x, -y, +z. All eight
    // corners are needed because a rotated box can show any of them on its silhouette.
    for (int i = 0; i < 8; ++i) {
      Vector3 local(source.center.x + ((i & 1) ? half.x : -half.x), source.center.y + ((i & 2) ? half.y : -half.y),
                    source.center.z + ((i & 4) ? half.z : -half.z));
      corners.push_back(Flatten(source.localToWorld.MultiplyPoint3x4(local)));
    }
    PlanePolygon hull = ConvexHull(std::move(corners));
    if (!hull.empty() && std::all_of(hull.begin(), hull.end(), Finite)) outlines.push_back(std::move(hull));
    return outlines;
  }
  int vertexCount = static_cast<int>(source.vertices.size());
  // Testing i + 2 ignores an incomplete triple at the end and copes with an empty list: with 7
  // indices, i takes the values 0 and 3.
  for (std::size_t i = 0; i + 2 < source.indices.size(); i += 3) {
    std::vector<PlanePoint> triangle;
    for (std::size_t j = 0; j < 3; ++j) {
      int index = source.indices[i + j];
      // A bad index leaves the triangle short of three points, so the size check below skips that
      // triangle alone and the rest of the list is still used.
      if (index < 0 || index >= vertexCount) break;
      triangle.push_back(Flatten(source.localToWorld.MultiplyPoint3x4(source.vertices[index])));
    }
    if (triangle.size() != 3) continue;
    PlanePolygon hull = ConvexHull(std::move(triangle));
    if (!hull.empty() && std::all_of(hull.begin(), hull.end(), Finite)) outlines.push_back(std::move(hull));
  }
  return outlines;
}

// Counterclockwise from the lower left corner, the same winding ConvexHull produces.
PlanePolygon Rectangle(float minX, float minY, float maxX, float maxY) {
  return {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
}

}  // namespace

struct NavMesh::Detour {
  detail::DetourMeshPtr mesh;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;

  // The query refers to the mesh, and this body runs before the members are destroyed, so the
  // query goes first.
  ~Detour() { dtFreeNavMeshQuery(query); }

  std::array<float, 3> ToDetour(const Vector3& world) const { return {world.x, 0.0f, world.y}; }

  /// A `Nearest` answer. Path queries ask again and again about one destination (the ranking's finish) between
  /// their starts, so the last two answers are kept: the mesh never changes, so an answer never goes stale.
  struct NearestAnswer {
    std::array<std::uint32_t, 3> question{};  ///< the bits of x, y and the reach
    bool found = false;
    dtPolyRef ref = 0;
    std::array<float, 3> nearest{};
  };
  // Mutable because the const queries fill the cache. Only the first answerCount entries are
  // valid, and newestAnswer is the index of the one used last.
  mutable std::array<NearestAnswer, 2> answers;
  mutable int answerCount = 0;
  mutable int newestAnswer = 0;

  /// The polygon and point nearest to `world` within `reach` in the plane.
  bool Nearest(const Vector3& world, float reach, dtPolyRef& ref, std::array<float, 3>& nearest) const {
    // Comparing bits rather than floats makes the match exact: 0.0 and -0.0 count as different
    // questions, and a NaN matches itself. Depth is left out because the search ignores it.
    const std::array<std::uint32_t, 3> question = {std::bit_cast<std::uint32_t>(world.x),
                                                   std::bit_cast<std::uint32_t>(world.y),
                                                   std::bit_cast<std::uint32_t>(reach)};
    for (int i = 0; i < answerCount; ++i) {
      const NearestAnswer& answer = answers[static_cast<std::size_t>(i)];
      if (answer.question != question) continue;
      ref = answer.ref;
      nearest = answer.nearest;
      // A hit also counts as use, which protects a repeated destination from being replaced by the
      // next new start.
      newestAnswer = i;
      return answer.found;
    }
    // Fills the two slots first, then overwrites the one not used last: with newestAnswer 1, slot
    // 0 is replaced.
    NearestAnswer& answer = answers[static_cast<std::size_t>(answerCount < 2 ? answerCount++ : 1 - newestAnswer)];
    newestAnswer = static_cast<int>(&answer - answers.data());
    answer = NearestAnswer{question};
    // Failures are cached too. The reference may be set even when the result is false, so callers
    // must go by the return value.
    answer.found = Search(world, reach, answer.ref, answer.nearest);
    ref = answer.ref;
    nearest = answer.nearest;
    return answer.found;
  }

  /// `Nearest` worked out.
  bool Search(const Vector3& world, float reach, dtPolyRef& ref, std::array<float, 3>& nearest) const {
    // Written as a negated comparison so that a NaN reach is refused along with a negative one.
    if (!std::isfinite(world.x) || !std::isfinite(world.y) || !(reach >= 0.0f)) return false;
    std::array<float, 3> center = ToDetour(world);
    float extents[3] = {reach, kVerticalReach, reach};
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(center.data(), extents, &filter, &ref, nearest.data())) || ref == 0) {
      return false;
    }
    float dx = nearest[0] - center[0];
    float dz = nearest[2] - center[2];
    // Detour searches a box, so a point near its corner can be too far away. With reach 2, an
    // offset of (1.9, 1.9) fits the box, but 7.22 exceeds 4 and is refused.
    return dx * dx + dz * dz <= reach * reach;
  }

  /// Of the polygons reachable from `startRef`, the one with the point nearest to `target`; 0 when none is found.
  dtPolyRef NearestReachable(dtPolyRef startRef, const std::array<float, 3>& start,
                             const std::array<float, 3>& target) const {
    std::vector<dtPolyRef> reachable(kMaxReachable);
    int count = 0;
    const float everywhere = 1.0e6f;  // a search radius beyond any level
    // The status is not examined: if the search reports nothing, count stays 0 and the result is
    // 0. At most kMaxReachable polygons are compared.
    query->findPolysAroundCircle(startRef, start.data(), everywhere, &filter, reachable.data(), nullptr, nullptr,
                                 &count, kMaxReachable);
    dtPolyRef best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
      std::array<float, 3> closest{};
      if (dtStatusFailed(query->closestPointOnPoly(reachable[i], target.data(), closest.data(), nullptr))) continue;
      float dx = closest[0] - target[0];
      float dz = closest[2] - target[2];
      float distance = dx * dx + dz * dz;
      // Squared distances order the same way as real ones, so no root is needed; on a tie the
      // polygon reported first stays.
      if (distance < bestDistance) {
        bestDistance = distance;
        best = reachable[i];
      }
    }
    return best;
  }
};

std::shared_ptr<NavMesh> NavMesh::Build(const std::vector<NavMeshBuildSource>& sources,
                                        const NavMeshBuildSettings& settings) {
  detail::RecastMeshInput input;
  input.cellSize = settings.cellSize;
  input.agentRadius = settings.agentRadius;
  input.minRegionArea = settings.minRegionArea;
  for (const NavMeshBuildSource& source : sources) {
    auto& target = source.area == NavMeshArea::Walkable ? input.walkable : input.obstacles;
    for (PlanePolygon& outline : Outlines(source)) target.push_back(std::move(outline));
  }
  // Also applies when walkable sources were given but none left a usable outline. Obstacles
  // spanning x 0..10 and y 2..5 with a margin of 3 give the rectangle -3..13 by -1..8; a negative
  // margin counts as 0.
  if (input.walkable.empty() && !input.obstacles.empty()) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    for (const PlanePolygon& polygon : input.obstacles) {
      for (const PlanePoint& p : polygon) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
      }
    }
    float margin = std::max(settings.planeMargin, 0.0f);
    input.walkable.push_back(Rectangle(minX - margin, minY - margin, maxX + margin, maxY + margin));
  }

  detail::RecastMeshResult built = detail::BuildRecastMesh(input);
  if (!built.mesh) {
    Log::Error("Navigation mesh not built: " + built.error);
    return nullptr;
  }
  return WithQuery(settings, std::move(built.mesh), built.polygonCount);
}

std::shared_ptr<NavMesh> NavMesh::WithQuery(const NavMeshBuildSettings& settings, detail::DetourMeshPtr mesh,
                                            int polygonCount) {
  auto detour = std::make_unique<Detour>();
  detour->mesh = std::move(mesh);
  detour->query = dtAllocNavMeshQuery();
  // On failure the local Detour releases both the query and the mesh it has already taken over.
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh.get(), kMaxSearchNodes))) {
    Log::Error("Navigation mesh not built: could not set up its query");
    return nullptr;
  }
  // Detour accepts a polygon when it shares a flag with the include mask and none with the exclude
  // mask, so any polygon with at least one flag set passes.
  detour->filter.setIncludeFlags(0xffff);
  detour->filter.setExcludeFlags(0);
  return std::shared_ptr<NavMesh>(new NavMesh(settings, std::move(detour), polygonCount));
}

std::shared_ptr<NavMesh> NavMesh::FromData(const std::vector<unsigned char>& data,
                                           const NavMeshBuildSettings& settings) {
  // The header must fit before Detour reads it, and Detour takes the size as an int, hence both
  // bounds.
  if (data.size() < sizeof(dtMeshHeader) || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error("Navigation mesh not loaded: {} bytes cannot hold a mesh", data.size());
    return nullptr;
  }
  const int size = static_cast<int>(data.size());
  // The buffer has to come from Detour's allocator because the mesh will release it with dtFree.
  auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!copy) {
    Log::Error("Navigation mesh not loaded: out of memory");
    return nullptr;
  }
  std::memcpy(copy, data.data(), data.size());
  detail::DetourMeshPtr mesh(dtAllocNavMesh());
  // DT_TILE_FREE_DATA passes ownership of the copy to the mesh once init succeeds; until then it
  // belongs to this function.
  if (!mesh || dtStatusFailed(mesh->init(copy, size, DT_TILE_FREE_DATA))) {
    dtFree(copy);
    Log::Error("Navigation mesh not loaded: Detour refused its data");
    return nullptr;
  }
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*mesh).getTile(0);
  const int polygonCount = tile && tile->header ? tile->header->polyCount : 0;
  return WithQuery(settings, std::move(mesh), polygonCount);
}

std::vector<unsigned char> NavMesh::Data() const {
  // The cast selects the public const overload of getTile. The mesh is a single tile, so tile 0
  // holds all the bytes, which are copied out.
  const dtMeshTile* tile = static_cast<const dtNavMesh&>(*detour_->mesh).getTile(0);
  if (!tile || !tile->data || tile->dataSize <= 0) return {};
  return std::vector<unsigned char>(tile->data, tile->data + tile->dataSize);
}

NavMesh::NavMesh(const NavMeshBuildSettings& settings, std::unique_ptr<Detour> detour, int polygonCount)
    : settings_(settings), detour_(std::move(detour)), polygonCount_(polygonCount) {}

// Defined here because unique_ptr needs the complete Detour type to delete it.
NavMesh::~NavMesh() = default;

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) const {
  hit = NavMeshHit{};
  dtPolyRef ref = 0;
  std::array<float, 3> nearest{};
  if (!detour_->Nearest(point, maxDistance, ref, nearest)) return false;
  // Detour's z goes back to world y. The distance is measured in the plane, so the depth of
  // `point` plays no part.
  hit.position = Vector3(nearest[0], nearest[2], settings_.planeDepth);
  hit.distance = std::hypot(nearest[0] - point.x, nearest[2] - point.y);
  hit.hit = true;
  return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path) const {
  // Cleared first so that no failure below leaves the corners of an earlier path.
  path.ClearCorners();
  dtPolyRef startRef = 0;
  dtPolyRef endRef = 0;
  std::array<float, 3> start{};
  std::array<float, 3> end{};
  if (!detour_->Nearest(from, settings_.sampleDistance, startRef, start) ||
      !detour_->Nearest(to, settings_.sampleDistance, endRef, end)) {
    return false;
  }

  std::array<dtPolyRef, kMaxPathPolygons> polygons;  // Detour fills what it reports; 4 KB not cleared per path
  int polygonCount = 0;
  dtStatus status = detour_->query->findPath(startRef, endRef, start.data(), end.data(), &detour_->filter,
                                             polygons.data(), &polygonCount, kMaxPathPolygons);
  if (dtStatusFailed(status) || polygonCount == 0) return false;

  // When Detour cannot reach the end polygon it still succeeds, with a corridor that stops
  // elsewhere; the last polygon reveals this.
  bool partial = polygons[polygonCount - 1] != endRef;
  if (partial) {
    // The destination lies in a part of the mesh the start cannot reach: end at the reachable point nearest to it.
    dtPolyRef nearestRef = detour_->NearestReachable(startRef, start, end);
    // A second search is needed only if the first corridor does not already stop in the nearest
    // reachable polygon.
    if (nearestRef != 0 && nearestRef != polygons[polygonCount - 1]) {
      status = detour_->query->findPath(startRef, nearestRef, start.data(), end.data(), &detour_->filter,
                                        polygons.data(), &polygonCount, kMaxPathPolygons);
      if (dtStatusFailed(status) || polygonCount == 0) return false;
    }
    std::array<float, 3> closest{};
    if (dtStatusSucceed(
            detour_->query->closestPointOnPoly(polygons[polygonCount - 1], end.data(), closest.data(), nullptr))) {
      // The end must lie on the corridor's last polygon, so it is moved to that polygon's point
      // closest to the wanted destination.
      end = closest;
    }
  }
  // Keeps the earlier finding, since the second search can complete towards its substitute polygon
  // while the real destination remains unreached.
  partial = partial || dtStatusDetail(status, DT_PARTIAL_RESULT);

  std::array<float, kMaxCorners * 3> corners;  // as `polygons`
  int cornerCount = 0;
  // Pulls the corridor of polygons tight into the corner points where the path bends, including
  // its start and end.
  if (dtStatusFailed(detour_->query->findStraightPath(start.data(), end.data(), polygons.data(), polygonCount,
                                                      corners.data(), nullptr, nullptr, &cornerCount, kMaxCorners))) {
    return false;
  }
  path.corners_.reserve(static_cast<std::size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    path.corners_.emplace_back(corners[i * 3], corners[i * 3 + 2], settings_.planeDepth);
  }
  path.status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

}  // namespace engine
