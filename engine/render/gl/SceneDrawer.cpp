/*
 * Turns the mesh renderers that one camera sees into GL draw calls, all with a single shader
 * program. Draw sorts them into an opaque and a transparent list, hands the opaque lit ones to
 * ShadowMap, sets the uniforms shared by the whole pass and then sends both lists through one
 * lambda. Build returns an object only when the program and the shadow map both exist, so Draw
 * uses them unchecked. Texture unit 0 carries the material's texture and unit 1 the shadow map.
 * The counters add up over calls until ResetCounters, so they can span several cameras.
 */
#include "engine/render/gl/SceneDrawer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/MeshCache.h"
#include "engine/render/gl/ShadowMap.h"
#include "engine/render/gl/TextureCache.h"

namespace engine {

namespace {

// The material's scale and offset move the texture but not the gradient, which reads the mesh's
// own coordinate: uv 0.5 with scale 2 and offset 0.25 gives vUv 1.25 while vMeshUv stays 0.5.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModelViewProjection;
uniform mat4 uNormalMatrix;
uniform mat4 uModelToShadow;
uniform vec4 uUvTransform;
out vec3 vNormal;
out vec2 vUv;
out vec2 vMeshUv;
out vec4 vShadow;
void main() {
  gl_Position = uModelViewProjection * vec4(aPosition, 1.0);
  vShadow = uModelToShadow * vec4(aPosition, 1.0);
  vNormal = mat3(uNormalMatrix) * aNormal;
  vMeshUv = aUv;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
}
)";

// Shadow scales only the diffuse term, so a fully shadowed point keeps its ambient light, and a
// lit material without a light shows its plain colour. In the gradient, v = 0.25 mixes 75% bottom
// with 25% top. The small offset taken from the compared depth keeps rounding from making a
// surface shadow itself.
const char* const kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec2 vMeshUv;
in vec4 vShadow;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uShadows;       // 0 none, 1 hard, 2 soft
uniform vec4 uColor;
uniform int uShader;        // 0 lit, 1 unlit, 2 vertical gradient
uniform int uLit;           // a light exists
uniform int uTransparent;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uGradient[4];  // below bottom, bottom, top, over top
out vec4 fragColor;
// The share of the sun's light that reaches this point: 0 in full shadow, 1 outside the map or without shadows.
float Sunlight() {
  if (uShadows == 0) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float reference = p.z - 0.0005;
  if (uShadows == 1) return texture(uShadowMap, vec3(p.xy, reference));
  // Four filtered taps a texel apart: each compares its 2 x 2 texels, so the edge blurs over 3 x 3.
  vec2 texel = 0.5 / vec2(textureSize(uShadowMap, 0));
  float sum = texture(uShadowMap, vec3(p.xy + vec2(-texel.x, -texel.y), reference)) +
              texture(uShadowMap, vec3(p.xy + vec2(texel.x, -texel.y), reference)) +
              texture(uShadowMap, vec3(p.xy + vec2(-texel.x, texel.y), reference)) +
              texture(uShadowMap, vec3(p.xy + vec2(texel.x, texel.y), reference));
  return sum * 0.25;
}
void main() {
  vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  vec4 color = uColor * texel;
  if (uShader == 2) {
    float v = vMeshUv.y;
    vec4 tint = v < 0.0 ? uGradient[0] : (v > 1.0 ? uGradient[3] : mix(uGradient[1], uGradient[2], v));
    color = tint * texel;
  } else if (uShader == 0 && uLit == 1) {
    float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
    color.rgb *= uAmbient + uLightColor * diffuse * Sunlight();
  }
  if (uTransparent == 0) color.a = 1.0;
  fragColor = color;
}
)";

// One surface queued for drawing. The mesh is shared, but the material is only borrowed from its
// renderer or the fallback, so an Item must not outlive the Draw call that made it.
struct Item {
  std::shared_ptr<Mesh> mesh;
  const Material* material;
  Matrix4x4 model;
  float depth;
};

}  // namespace

std::unique_ptr<SceneDrawer> SceneDrawer::Build(const GlApi& gl, MeshCache& meshes, TextureCache& textures,
                                                std::string* error) {
  auto program = GlProgram::Build(gl, kVertexShader, kFragmentShader, error);
  if (!program) return nullptr;
  auto shadows = ShadowMap::Build(gl, error);
  if (!shadows) return nullptr;
  return std::unique_ptr<SceneDrawer>(new SceneDrawer(gl, meshes, textures, std::move(program), std::move(shadows)));
}

// The GL table and both caches are kept by reference and must outlive this object.
SceneDrawer::SceneDrawer(const GlApi& gl, MeshCache& meshes, TextureCache& textures, std::unique_ptr<GlProgram> program,
                         std::unique_ptr<ShadowMap> shadows)
    : gl_(gl), meshes_(meshes), textures_(textures), program_(std::move(program)), shadows_(std::move(shadows)) {}

// Defined here because destroying the program's unique_ptr needs the complete GlProgram, which the
// header only declares.
SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::Draw(const Camera& camera, const Matrix4x4& viewProjection) {
  // Stands in for a missing material; being static, it stays valid for the pointers stored in the
  // items.
  static const Material fallback;
  const Matrix4x4 view = camera.WorldToCameraMatrix();
  std::vector<Item> opaque;
  std::vector<Item> transparent;
  for (MeshRenderer* renderer : Engine::Current().FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->Enabled() || !camera.DrawsLayer(renderer->GetGameObject()->Layer())) continue;
    const MeshFilter* filter = renderer->GetComponent<MeshFilter>();
    if (!filter || !filter->SharedMesh()) continue;
    const Material* material = renderer->SharedMaterial() ? renderer->SharedMaterial().get() : &fallback;
    const Matrix4x4& model = renderer->GetTransform()->LocalToWorldMatrix();
    Item item{filter->SharedMesh(), material, model, 0.0f};
    if (material->transparent) {
      // View-space z is negative in front of the camera, so z = -5 becomes depth 5. It is measured
      // at the object's origin, so large or intersecting surfaces are ordered by that one point.
      item.depth = -view.MultiplyPoint3x4(model.GetPosition()).z;
      transparent.push_back(std::move(item));
    } else {
      opaque.push_back(std::move(item));
    }
  }
  // A stable sort keeps surfaces of equal depth in the order they were found, so they don't swap
  // from frame to frame.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });

  const Light* sun = Light::Sun();
  const bool shadowed = sun && sun->Shadows() != LightShadows::None;
  if (shadowed) {
    casters_.clear();
    for (const Item& item : opaque) {
      // Unlit, gradient and transparent surfaces cast no shadow.
      if (item.material->shader == MaterialShader::Lit) casters_.push_back({meshes_.Get(item.mesh), item.model});
    }
    shadowDrawCalls_ += shadows_->Render(*sun, camera, casters_);
  }

  // Must follow the shadow pass, which leaves its own program in use and changes the depth and
  // culling state set below.
  program_->Use();
  gl_.Uniform1i(program_->Uniform("uTexture"), 0);
  // Set even without shadows: GL rejects a draw when samplers of different types refer to the same
  // unit, and both would otherwise default to 0.
  gl_.Uniform1i(program_->Uniform("uShadowMap"), 1);
  // The enum's numbers go straight to the shader, so LightShadows must keep matching the 0, 1, 2
  // documented at uShadows.
  gl_.Uniform1i(program_->Uniform("uShadows"), shadowed ? static_cast<int>(sun->Shadows()) : 0);
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, shadowed ? shadows_->DepthTexture() : 0);
  gl_.Uniform1i(program_->Uniform("uLit"), sun ? 1 : 0);
  if (sun) {
    const Vector3 direction = sun->Direction();
    const Color light = sun->GetColor() * sun->Intensity();
    const Color ambient = sun->Ambient();
    gl_.Uniform3f(program_->Uniform("uLightDirection"), direction.x, direction.y, direction.z);
    gl_.Uniform3f(program_->Uniform("uLightColor"), light.r, light.g, light.b);
    gl_.Uniform3f(program_->Uniform("uAmbient"), ambient.r, ambient.g, ambient.b);
  }
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LESS);
  gl_.Enable(GL_CULL_FACE);
  gl_.CullFace(GL_BACK);
  gl_.FrontFace(GL_CW);  // front faces run clockwise, as meshes are authored
  // Unit 0 has to be active again, because the lambda binds each material's texture without
  // choosing a unit.
  gl_.ActiveTexture(GL_TEXTURE0);

  auto draw = [&](const Item& item) {
    const MeshCache::GpuMesh gpu = meshes_.Get(item.mesh);
    // A mesh with nothing to draw is skipped and not counted.
    if (!gpu.vertexArray || gpu.indexCount == 0) return;
    const Material& material = *item.material;
    const Matrix4x4 mvp = viewProjection * item.model;
    // The inverse transpose keeps normals perpendicular under uneven scale: a model stretched by 2
    // along x multiplies the normal's x by 0.5. The shader normalizes the result.
    const Matrix4x4 normalMatrix = item.model.Inverse().Transpose();
    gl_.UniformMatrix4fv(program_->Uniform("uModelViewProjection"), 1, GL_FALSE, mvp.m);
    gl_.UniformMatrix4fv(program_->Uniform("uNormalMatrix"), 1, GL_FALSE, normalMatrix.m);
    // Without shadows the matrix may hold an old value, which does no harm as Sunlight returns
    // before reading vShadow.
    if (shadowed) {
      const Matrix4x4 toShadow = shadows_->WorldToShadow() * item.model;
      gl_.UniformMatrix4fv(program_->Uniform("uModelToShadow"), 1, GL_FALSE, toShadow.m);
    }
    gl_.Uniform4f(program_->Uniform("uColor"), material.color.r, material.color.g, material.color.b, material.color.a);
    gl_.Uniform4f(program_->Uniform("uUvTransform"), material.mainTextureScale.x, material.mainTextureScale.y,
                  material.mainTextureOffset.x, material.mainTextureOffset.y);
    gl_.Uniform1i(program_->Uniform("uShader"), static_cast<int>(material.shader));
    gl_.Uniform1i(program_->Uniform("uTransparent"), material.transparent ? 1 : 0);
    if (material.shader == MaterialShader::VerticalGradient) {
      static const char* const names[4] = {"_BelowBottomColor", "_GradientBottomColor", "_GradientTopColor",
                                           "_OverTopColor"};
      // Paired by index with the names above and with the shader's choice: v = -0.1 takes entry 0
      // and v = 1.2 takes entry 3.
      static const char* const uniforms[4] = {"uGradient[0]", "uGradient[1]", "uGradient[2]", "uGradient[3]"};
      for (int i = 0; i < 4; ++i) {
        const Color c = material.GetColor(names[i]);
        gl_.Uniform4f(program_->Uniform(uniforms[i]), c.r, c.g, c.b, c.a);
      }
    }
    gl_.BindTexture(GL_TEXTURE_2D, textures_.Get(material.mainTexture));
    gl_.BindVertexArray(gpu.vertexArray);
    gl_.DrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  };

  gl_.Disable(GL_BLEND);
  gl_.DepthMask(GL_TRUE);
  for (const Item& item : opaque) draw(item);
  if (!transparent.empty()) {
    gl_.Enable(GL_BLEND);
    // Alpha is blended with a source factor of one so that the frame stays opaque: alpha 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are still hidden by nearer opaque ones, but write no depth and so
    // cannot cut out each other.
    gl_.DepthMask(GL_FALSE);
    for (const Item& item : transparent) draw(item);
    // The mask also governs glClear, so leaving it off would make a later depth clear do nothing.
    gl_.DepthMask(GL_TRUE);
    gl_.Disable(GL_BLEND);
  }
  // Depth testing and the program stay on after this; code that draws next must set what it needs.
  gl_.BindVertexArray(0);
  gl_.Disable(GL_CULL_FACE);
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, 0);
  gl_.ActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
