/*
 * Gathers quads in memory and draws them through one vertex array, index buffer and shader
 * program. Begin sets the GL state and must come first; Quad appends vertices; a change of
 * texture, mode or clip makes Flush draw what has gathered, and End draws the rest. The program
 * bound by Begin has to stay bound until End, because Flush sets a uniform without binding it
 * again.
 */
#include "engine/render/gl/UiBatch.h"

#include <cmath>

#include "engine/render/gl/GlProgram.h"

namespace engine {

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
  vUv = aUv;
  vColor = aColor;
}
)";

// Flips v, so v = 1 reads the first row uploaded. In mode 1 only the red channel counts, and it
// scales the colour's alpha.
const char* const kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
  fragColor = uMode == 1 ? vec4(vColor.rgb, vColor.a * texel.r) : vColor * texel;
}
)";

}  // namespace

std::unique_ptr<UiBatch> UiBatch::Build(const GlApi& gl, std::string* error) {
  auto program = GlProgram::Build(gl, kVertexShader, kFragmentShader, error);
  if (!program) return nullptr;
  return std::unique_ptr<UiBatch>(new UiBatch(gl, std::move(program)));
}

UiBatch::UiBatch(const GlApi& gl, std::unique_ptr<GlProgram> program) : gl_(gl), program_(std::move(program)) {
  gl_.GenVertexArrays(1, &vertexArray_);
  gl_.GenBuffers(1, &vertexBuffer_);
  gl_.GenBuffers(1, &indexBuffer_);
  gl_.BindVertexArray(vertexArray_);
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  gl_.EnableVertexAttribArray(0);
  gl_.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  gl_.EnableVertexAttribArray(1);
  gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(2);
  gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(5 * sizeof(float)));
  // Bound while the vertex array is, because the vertex array records its index buffer; Flush then
  // gets both by binding the vertex array alone.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  gl_.BindVertexArray(0);
}

UiBatch::~UiBatch() {
  gl_.DeleteVertexArrays(1, &vertexArray_);
  gl_.DeleteBuffers(1, &vertexBuffer_);
  gl_.DeleteBuffers(1, &indexBuffer_);
}

void UiBatch::Begin(const Matrix4x4& viewProjection, bool depthTest) {
  program_->Use();
  gl_.UniformMatrix4fv(program_->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
  gl_.Uniform1i(program_->Uniform("uTexture"), 0);
  gl_.Disable(GL_CULL_FACE);
  if (depthTest) {
    gl_.Enable(GL_DEPTH_TEST);
  } else {
    gl_.Disable(GL_DEPTH_TEST);
  }
  // Depth stays unwritten so that overlapping quads do not hide one another and blend in the order
  // added; End turns writing back on.
  gl_.DepthMask(GL_FALSE);
  gl_.Enable(GL_BLEND);
  // Colour uses straight alpha, while the target's alpha builds up as coverage: 0.5 over 0.5 gives
  // 0.5 + 0.5 × 0.5 = 0.75.
  gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  clip_.reset();
  gl_.Disable(GL_SCISSOR_TEST);
  vertices_.clear();
}

void UiBatch::SetClip(const std::optional<Rect>& clip) {
  if (clip == clip_) return;
  // Pending quads were added under the old clip, so they are drawn before it changes.
  Flush();
  clip_ = clip;
}

void UiBatch::Quad(GLuint texture, UiTextureMode mode, const std::array<Vector3, 4>& corners, const Rect& uv,
                   const Color& color) {
  if (color.a <= 0.0f) return;
  if (!vertices_.empty() && (texture != texture_ || mode != mode_)) Flush();
  texture_ = texture;
  mode_ = mode;
  const float u[4] = {uv.XMin(), uv.XMin(), uv.XMax(), uv.XMax()};
  const float v[4] = {uv.YMin(), uv.YMax(), uv.YMax(), uv.YMin()};
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back({corners[i].x, corners[i].y, corners[i].z, u[i], v[i], color.r, color.g, color.b, color.a});
  }
}

void UiBatch::Flush() {
  if (vertices_.empty()) return;
  const std::size_t quads = vertices_.size() / 4;
  gl_.BindVertexArray(vertexArray_);
  // The index pattern is the same for every batch, so the buffer is refilled only when too small,
  // with room to spare: 300 quads need 1800 indices, so it grows to 3600, enough for 600 quads.
  // The smallest size is 1536 indices, for 256 quads.
  if (quads * 6 > indexCapacity_) {
    std::vector<GLuint> indices;
    indexCapacity_ = std::max<std::size_t>(quads * 6 * 2, 6 * 256);
    indices.reserve(indexCapacity_);
    for (GLuint q = 0; q < indexCapacity_ / 6; ++q) {
      indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
    }
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                   GL_STATIC_DRAW);
  }
  gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
  if (clip_) {
    // Rounded outwards so that partly covered pixels stay in: 10.4 to 20.2 becomes 10 to 21, a
    // width of 11. A negative size would be a GL error, so it becomes 0.
    const int x0 = static_cast<int>(std::floor(clip_->XMin()));
    const int y0 = static_cast<int>(std::floor(clip_->YMin()));
    const int x1 = static_cast<int>(std::ceil(clip_->XMax()));
    const int y1 = static_cast<int>(std::ceil(clip_->YMax()));
    gl_.Enable(GL_SCISSOR_TEST);
    gl_.Scissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  } else {
    gl_.Disable(GL_SCISSOR_TEST);
  }
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.BindTexture(GL_TEXTURE_2D, texture_);
  gl_.Uniform1i(program_->Uniform("uMode"), static_cast<int>(mode_));
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

void UiBatch::End() {
  Flush();
  gl_.Disable(GL_SCISSOR_TEST);
  // While depth writing is off, a depth clear has no effect either, so the next frame's clear
  // depends on this.
  gl_.DepthMask(GL_TRUE);
  gl_.BindVertexArray(0);
}

}  // namespace engine
