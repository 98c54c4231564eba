#pragma once

#include <memory>

#include "engine/render/gl/GlApi.h"

namespace engine {

class Texture2D;

/// The off-screen framebuffer a frame is drawn into (colour, depth and stencil), so a frame can be read back the
/// same way whether the window is shown or hidden; shown windows get a copy of it.
class FrameTarget {
 public:
  explicit FrameTarget(const GlApi& gl) : gl_(gl) {}
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  /// (Re)creates the buffers when the size changed; false when the framebuffer is incomplete.
  bool Resize(int width, int height);
  void Bind() const;
  /// Copies the frame to the window's framebuffer of the given size.
  void BlitToWindow(int width, int height) const;
  /// The frame's pixels, rows from the top; null before the first Resize.
  std::shared_ptr<Texture2D> Read() const;

  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Free();

  const GlApi& gl_;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine
