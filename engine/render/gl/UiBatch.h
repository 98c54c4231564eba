#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class GlProgram;

/// How a UI quad reads its texture.
enum class UiTextureMode {
  /// Colour × the texture's RGBA.
  Rgba = 0,
  /// The colour with the texture's red channel as coverage (glyphs).
  Coverage = 1,
};

/// Collects textured, coloured quads and draws them in as few calls as the texture, mode and clip changes allow, in
/// the order they were added, blended over what is drawn.
class UiBatch {
 public:
  static std::unique_ptr<UiBatch> Build(const GlApi& gl, std::string* error);
  ~UiBatch();
  UiBatch(const UiBatch&) = delete;
  UiBatch& operator=(const UiBatch&) = delete;

  /// Starts drawing with the given world-to-clip matrix; with `depthTest` the quads are hidden behind nearer scene
  /// geometry (world-space UI) without writing depth.
  void Begin(const Matrix4x4& viewProjection, bool depthTest);
  /// Clips what follows to a rectangle in framebuffer pixels (origin bottom-left); none draws everywhere.
  void SetClip(const std::optional<Rect>& clip);
  /// Corners bottom-left, top-left, top-right, bottom-right in world space; uv as the rectangle (v up) those corners
  /// take from the texture.
  void Quad(GLuint texture, UiTextureMode mode, const std::array<Vector3, 4>& corners, const Rect& uv,
            const Color& color);
  /// Draws what is pending and restores the state for scene drawing.
  void End();

  /// Draw calls since the counter was last reset.
  int DrawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  UiBatch(const GlApi& gl, std::unique_ptr<GlProgram> program);
  void Flush();

  const GlApi& gl_;
  std::unique_ptr<GlProgram> program_;
  GLuint vertexArray_ = 0;
  GLuint vertexBuffer_ = 0;
  GLuint indexBuffer_ = 0;
  std::size_t indexCapacity_ = 0;
  std::vector<Vertex> vertices_;
  GLuint texture_ = 0;
  UiTextureMode mode_ = UiTextureMode::Rgba;
  std::optional<Rect> clip_;
  int drawCalls_ = 0;
};

}  // namespace engine
