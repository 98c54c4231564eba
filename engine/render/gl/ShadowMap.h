#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/MeshCache.h"

namespace engine {

class Camera;
class GlProgram;
class Light;

/// A surface that casts a shadow: its mesh on the GPU and where it stands.
struct ShadowCaster {
  MeshCache::GpuMesh mesh;
  Matrix4x4 model;
};

/// The sun's shadow map: the depth of every caster as seen from the directional light, over the part of the camera's
/// view nearer than `kShadowDistance`, into a depth texture that lit surfaces compare against. Rendering it leaves
/// the framebuffer and viewport bound as they were.
class ShadowMap {
 public:
  /// Texels along each side of the map.
  static constexpr int kSize = 1024;
  /// How far in front of the camera shadows are cast (m); beyond, surfaces are lit as without shadows.
  static constexpr float kShadowDistance = 60.0f;

  static std::unique_ptr<ShadowMap> Build(const GlApi& gl, std::string* error);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  /// Draws the casters' depth from `sun` over `camera`'s near view. Returns the number of draw calls.
  int Render(const Light& sun, const Camera& camera, const std::vector<ShadowCaster>& casters);
  /// World to shadow-texture space ([0, 1] in x, y and depth) of the last map rendered.
  const Matrix4x4& WorldToShadow() const { return worldToShadow_; }
  GLuint DepthTexture() const { return depth_; }

 private:
  ShadowMap(const GlApi& gl, std::unique_ptr<GlProgram> program);
  bool CreateTarget();

  const GlApi& gl_;
  std::unique_ptr<GlProgram> program_;
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  Matrix4x4 worldToShadow_;
};

}  // namespace engine
