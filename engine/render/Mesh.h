#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct CollisionMesh;

/// Triangles to draw, in the object's local frame: positions, normals and texture coordinates per vertex (v up,
/// (0, 0) at the image's bottom-left), three vertex indices per triangle. A triangle's front face is the side from
/// which its corners run clockwise; only front faces are drawn. Shared between filters; every change bumps the
/// version, which tells the renderer to upload it again.
class Mesh {
 public:
  Mesh() = default;

  const std::vector<Vector3>& Vertices() const { return vertices_; }
  const std::vector<Vector3>& Normals() const { return normals_; }
  const std::vector<Vector2>& Uv() const { return uv_; }
  const std::vector<int>& Triangles() const { return triangles_; }

  /// Normals and texture coordinates missing for some vertices read as zero when drawn.
  void SetVertices(std::vector<Vector3> vertices);
  void SetNormals(std::vector<Vector3> normals);
  void SetUv(std::vector<Vector2> uv);
  /// Triangles naming a missing vertex are dropped when drawn.
  void SetTriangles(std::vector<int> triangles);
  /// Flat normals from each triangle's front face, averaged where triangles share a vertex.
  void RecalculateNormals();

  /// The box around the vertices.
  const Bounds& GetBounds() const { return bounds_; }
  std::uint64_t Version() const { return version_; }

  /// A drawable copy of a collision mesh's triangles, normals recalculated.
  static std::shared_ptr<Mesh> FromCollisionMesh(const CollisionMesh& mesh);

 private:
  void Changed();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<int> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
