/*
 * Stores mesh arrays, each setter replacing one whole array and raising the version. Only
 * SetVertices updates the bounds. RecalculateNormals reads positions and triangles, so both must
 * be set before it, the order FromCollisionMesh follows.
 */
#include "engine/render/Mesh.h"

#include "engine/physics/CollisionMesh.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  if (vertices_.empty()) {
    bounds_ = Bounds();
  } else {
    // Starting from a vertex rather than zero keeps the origin out of the box when the mesh lies
    // away from it.
    Vector3 min = vertices_.front();
    Vector3 max = vertices_.front();
    for (const Vector3& v : vertices_) {
      min = Vector3::Min(min, v);
      max = Vector3::Max(max, v);
    }
    bounds_.SetMinMax(min, max);
  }
  Changed();
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
  normals_ = std::move(normals);
  Changed();
}

void Mesh::SetUv(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Changed();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
  triangles_ = std::move(triangles);
  Changed();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> normals(vertices_.size(), Vector3::zero);
  const int count = static_cast<int>(vertices_.size());
  // An incomplete triple at the end is ignored: 7 indices make two triangles.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i];
    const int b = triangles_[i + 1];
    const int c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // Normalised before summing, so a large triangle weighs no more than a small one at a shared
    // vertex.
    const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]).Normalized();
    normals[a] += face;
    normals[b] += face;
    normals[c] += face;
  }
  for (Vector3& n : normals) n = n.Normalized();
  SetNormals(std::move(normals));
}

std::shared_ptr<Mesh> Mesh::FromCollisionMesh(const CollisionMesh& source) {
  auto mesh = std::make_shared<Mesh>();
  // Unshared corners, so each triangle keeps its own flat normal.
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  const int count = static_cast<int>(source.vertices.size());
  for (std::size_t i = 0; i + 2 < source.triangles.size(); i += 3) {
    const int a = source.triangles[i];
    const int b = source.triangles[i + 1];
    const int c = source.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    for (int index : {a, b, c}) {
      // The index is taken before the push, so it names the vertex about to be added. Two
      // triangles sharing an edge become six vertices, numbered 0 to 5.
      triangles.push_back(static_cast<int>(vertices.size()));
      vertices.push_back(source.vertices[index]);
    }
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  mesh->RecalculateNormals();
  return mesh;
}

void Mesh::Changed() { ++version_; }

}  // namespace engine
