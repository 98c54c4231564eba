#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/ShadowMap.h"

namespace engine {

class Camera;
class GlProgram;
class MeshCache;
class TextureCache;

/// Draws the mesh renderers a camera sees: opaque surfaces first in creation order, then transparent ones from the
/// farthest to the nearest, lit by the scene's directional light. When that light casts shadows, the opaque lit
/// surfaces first draw its shadow map and lit surfaces are darkened where it is blocked: hard shadows take one filtered
/// sample, soft ones four, which blur the edge over 3 x 3 texels.
class SceneDrawer {
 public:
  static std::unique_ptr<SceneDrawer> Build(const GlApi& gl, MeshCache& meshes, TextureCache& textures,
                                            std::string* error);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  /// Draws into the bound framebuffer with depth testing; `viewProjection` is the camera's world-to-clip matrix.
  void Draw(const Camera& camera, const Matrix4x4& viewProjection);

  int DrawCalls() const { return drawCalls_; }
  /// Draws into the shadow map.
  int ShadowDrawCalls() const { return shadowDrawCalls_; }
  void ResetCounters() {
    drawCalls_ = 0;
    shadowDrawCalls_ = 0;
  }

 private:
  SceneDrawer(const GlApi& gl, MeshCache& meshes, TextureCache& textures, std::unique_ptr<GlProgram> program,
              std::unique_ptr<ShadowMap> shadows);

  const GlApi& gl_;
  MeshCache& meshes_;
  TextureCache& textures_;
  std::unique_ptr<GlProgram> program_;
  std::unique_ptr<ShadowMap> shadows_;
  std::vector<ShadowCaster> casters_;
  int drawCalls_ = 0;
  int shadowDrawCalls_ = 0;
};

}  // namespace engine
