/*
 * Keeps a GPU copy of each mesh that was asked for, keyed by the mesh's address. Get compares
 * versions and uploads when they differ, and Upload interleaves the vertex data and records its
 * layout in a vertex array. Entries hold weak references, so the cache does not keep meshes alive,
 * and Prune has to be called now and then to free the buffers of those that are gone.
 */
#include "engine/render/gl/MeshCache.h"

#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void MeshCache::Free(Entry& entry) {
  if (entry.vertexArray) gl_.DeleteVertexArrays(1, &entry.vertexArray);
  if (entry.vertexBuffer) gl_.DeleteBuffers(1, &entry.vertexBuffer);
  if (entry.indexBuffer) gl_.DeleteBuffers(1, &entry.indexBuffer);
  entry.vertexArray = entry.vertexBuffer = entry.indexBuffer = 0;
}

MeshCache::GpuMesh MeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return {};
  auto it = entries_.find(mesh.get());
  // A new mesh may be allocated at the address of a destroyed one. The old weak reference then
  // yields null or another mesh, and the stale buffers are dropped instead of being drawn.
  if (it != entries_.end() && it->second.source.lock() != mesh) {
    Free(it->second);
    entries_.erase(it);
    it = entries_.end();
  }
  // Starting one version ahead guarantees a mismatch below, so a new entry is uploaded whatever
  // the mesh's version is.
  if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, mesh->Version() + 1}).first;
  Entry& entry = it->second;
  if (entry.version != mesh->Version()) {
    Upload(*mesh, entry);
    entry.version = mesh->Version();
  }
  return {entry.vertexArray, entry.indexCount};
}

void MeshCache::Upload(const Mesh& mesh, Entry& entry) {
  const auto& positions = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& uv = mesh.Uv();
  std::vector<float> vertices;
  vertices.reserve(positions.size() * 8);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    // Meshes may have fewer normals or texture coordinates than positions; the gaps become zeros
    // so that every vertex keeps its 8 floats.
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::zero;
    const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
    vertices.insert(vertices.end(), {positions[i].x, positions[i].y, positions[i].z, n.x, n.y, n.z, t.x, t.y});
  }
  std::vector<GLuint> indices;
  const auto& triangles = mesh.Triangles();
  const int count = static_cast<int>(positions.size());
  // An incomplete triple at the end is ignored.
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const int a = triangles[i];
    const int b = triangles[i + 1];
    const int c = triangles[i + 2];
    // One bad index drops the whole triangle, as GL would read outside the vertex buffer: with 4
    // vertices, (0, 1, 4) is skipped.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    indices.insert(indices.end(), {static_cast<GLuint>(a), static_cast<GLuint>(b), static_cast<GLuint>(c)});
  }
  // Later uploads refill the same buffers, so the vertex array name stays valid across versions.
  if (!entry.vertexArray) {
    gl_.GenVertexArrays(1, &entry.vertexArray);
    gl_.GenBuffers(1, &entry.vertexBuffer);
    gl_.GenBuffers(1, &entry.indexBuffer);
  }
  gl_.BindVertexArray(entry.vertexArray);
  gl_.BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
  // The element buffer binding is stored in the vertex array, so it has to be made while that
  // array is bound.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                 GL_STATIC_DRAW);
  // A vertex takes 32 bytes: position at 0, normal at 12, texture coordinates at 24.
  const GLsizei stride = 8 * sizeof(float);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  // Unbinding keeps later element buffer bindings from changing this mesh's vertex array.
  gl_.BindVertexArray(0);
  entry.indexCount = static_cast<GLsizei>(indices.size());
}

void MeshCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
