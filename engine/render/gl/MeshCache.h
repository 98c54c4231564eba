#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"

namespace engine {

class Mesh;

/// GL buffers of the meshes drawn: uploaded at first use and again whenever the mesh's version changes, freed once
/// the mesh is gone.
class MeshCache {
 public:
  /// A mesh ready to draw: bind the vertex array and draw `indexCount` unsigned-int indices.
  struct GpuMesh {
    GLuint vertexArray = 0;
    GLsizei indexCount = 0;
  };

  explicit MeshCache(const GlApi& gl) : gl_(gl) {}
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  /// Vertex attributes: 0 position, 1 normal, 2 texture coordinates.
  GpuMesh Get(const std::shared_ptr<Mesh>& mesh);
  void Prune();

 private:
  struct Entry {
    std::weak_ptr<Mesh> source;
    std::uint64_t version = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  void Free(Entry& entry);

  const GlApi& gl_;
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace engine
