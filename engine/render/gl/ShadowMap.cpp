/*
 * Draws the casters' depth as seen along the sun's direction and derives the matrix that takes
 * world points to that texture. Render refits an orthographic box to the camera's view on each
 * call, so the texture and worldToShadow_ belong together and describe only the latest camera.
 * They have to be used before the next Render.
 */
#include "engine/render/gl/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() { gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0); }
)";

// Empty because depth is written without it and the target has no colour attachment.
const char* const kFragmentShader = R"(#version 330 core
void main() {}
)";

/// How far behind the camera's view, towards the light, casters still throw shadows into it (m).
constexpr float kCasterReach = 50.0f;

}  // namespace

std::unique_ptr<ShadowMap> ShadowMap::Build(const GlApi& gl, std::string* error) {
  auto program = GlProgram::Build(gl, kVertexShader, kFragmentShader, error);
  if (!program) return nullptr;
  std::unique_ptr<ShadowMap> map(new ShadowMap(gl, std::move(program)));
  if (!map->CreateTarget()) {
    // The map's destructor releases whatever CreateTarget had already made.
    if (error) *error = "the shadow map's framebuffer is incomplete";
    return nullptr;
  }
  return map;
}

ShadowMap::ShadowMap(const GlApi& gl, std::unique_ptr<GlProgram> program) : gl_(gl), program_(std::move(program)) {}

ShadowMap::~ShadowMap() {
  if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
  if (depth_) gl_.DeleteTextures(1, &depth_);
}

// Creates the depth texture and its framebuffer, then binds the caller's framebuffer again.
bool ShadowMap::CreateTarget() {
  GLint previous = 0;
  gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  gl_.GenTextures(1, &depth_);
  gl_.BindTexture(GL_TEXTURE_2D, depth_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison makes a sampler2DShadow return the share of texels whose stored depth is at least
  // the reference; with linear filtering that blends 2 x 2 results.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // With no colour attachment both buffers must be none, or GL 3.3 reports the framebuffer as
  // incomplete.
  gl_.DrawBuffer(GL_NONE);
  gl_.ReadBuffer(GL_NONE);
  const bool complete = gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return complete;
}

int ShadowMap::Render(const Light& sun, const Camera& camera, const std::vector<ShadowCaster>& casters) {
  // The light's view: looking along its direction, fitted around the camera's view up to the shadow distance.
  const Vector3 direction = sun.Direction();
  // A nearly vertical light is almost parallel to the usual up vector and would leave the rotation
  // undefined, so (0, -1, 0) uses forward instead.
  const Vector3 up = std::fabs(direction.y) > 0.99f ? Vector3::forward : Vector3::up;
  // The inverse rotation takes world to light space, and the flip makes z negative ahead of the
  // light, as GL projections expect.
  const Matrix4x4 lightView =
      Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
      Matrix4x4::TRS(Vector3::zero, Quaternion::LookRotation(direction, up), Vector3::one).Inverse();
  const float width = static_cast<float>(camera.PixelWidth());
  const float height = static_cast<float>(camera.PixelHeight());
  const float nearest = camera.NearClipPlane();
  // A shorter range spreads the map's fixed number of texels over less ground, giving finer
  // shadows.
  const float farthest = std::min(camera.FarClipPlane(), kShadowDistance);
  Vector3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  // Inverted limits, so the first corner replaces both.
  Vector3 high = -low;
  // Visits the eight corners of the visible volume. If their light-space z runs from -30 to -10,
  // the box gets near 10 - 50 = -40 and far 30.
  for (const float depth : {nearest, farthest}) {
    for (const float x : {0.0f, width}) {
      for (const float y : {0.0f, height}) {
        const Vector3 corner = lightView.MultiplyPoint3x4(camera.ScreenToWorldPoint({x, y, depth}));
        low = Vector3::Min(low, corner);
        high = Vector3::Max(high, corner);
      }
    }
  }
  // View-space z runs negative in front of the light; reach further towards the light for casters out of view.
  const Matrix4x4 projection = Matrix4x4::Ortho(low.x, high.x, low.y, high.y, -high.z - kCasterReach, -low.z);
  const Matrix4x4 lightViewProjection = projection * lightView;
  // Moves clip coordinates from -1..1 to the texture's 0..1: -1 becomes 0 and 0 becomes 0.5.
  const Matrix4x4 bias = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
  worldToShadow_ = bias * lightViewProjection;

  GLint previousFramebuffer = 0;
  GLint previousViewport[4] = {0, 0, 0, 0};
  gl_.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
  gl_.GetIntegerv(GL_VIEWPORT, previousViewport);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.Viewport(0, 0, kSize, kSize);
  // Must precede the clear, which leaves depth untouched while the mask is off.
  gl_.DepthMask(GL_TRUE);
  gl_.Clear(GL_DEPTH_BUFFER_BIT);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  // The back faces' depth: lit front faces never shadow themselves.
  gl_.Enable(GL_CULL_FACE);
  gl_.FrontFace(GL_CW);
  gl_.CullFace(GL_FRONT);
  program_->Use();
  const GLint mvp = program_->Uniform("uLightModelViewProjection");
  int draws = 0;
  for (const ShadowCaster& caster : casters) {
    if (!caster.mesh.vertexArray || caster.mesh.indexCount == 0) continue;
    const Matrix4x4 matrix = lightViewProjection * caster.model;
    gl_.UniformMatrix4fv(mvp, 1, GL_FALSE, matrix.m);
    gl_.BindVertexArray(caster.mesh.vertexArray);
    gl_.DrawElements(GL_TRIANGLES, caster.mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++draws;
  }
  gl_.BindVertexArray(0);
  // Culling side, framebuffer and viewport are put back for the scene pass; the depth test,
  // culling and this program stay enabled.
  gl_.CullFace(GL_BACK);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
  gl_.Viewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
  return draws;
}

}  // namespace engine
