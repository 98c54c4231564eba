/*
 * Keeps a frame in renderbuffers behind one framebuffer, which the renderer draws into and then
 * copies to the window or reads back as an image. Resize creates the storage and so comes before
 * the other calls. Changing size throws the old picture away.
 */
#include "engine/render/gl/FrameTarget.h"

#include <cstring>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

FrameTarget::~FrameTarget() { Free(); }

// Zeroing the names lets Resize and the destructor both call this, since a second call then finds
// nothing to delete.
void FrameTarget::Free() {
  if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
  if (color_) gl_.DeleteRenderbuffers(1, &color_);
  if (depth_) gl_.DeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool FrameTarget::Resize(int width, int height) {
  // The early return binds nothing, so callers still need Bind before they draw.
  if (framebuffer_ && width == width_ && height == height_) return true;
  Free();
  gl_.GenFramebuffers(1, &framebuffer_);
  gl_.GenRenderbuffers(1, &color_);
  gl_.GenRenderbuffers(1, &depth_);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, color_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  gl_.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  width_ = width;
  height_ = height;
  return gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTarget::Bind() const { gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void FrameTarget::BlitToWindow(int width, int height) const {
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // A blit is clipped by the scissor test, so a rectangle left over from UI drawing would cut the
  // copy.
  gl_.Disable(GL_SCISSOR_TEST);
  gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  // Binding to GL_FRAMEBUFFER sets the read and draw targets together, undoing both bindings
  // above.
  gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

std::shared_ptr<Texture2D> FrameTarget::Read() const {
  if (!framebuffer_) return nullptr;
  auto image = std::make_shared<Texture2D>(width_, height_);
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  gl_.ReadBuffer(GL_COLOR_ATTACHMENT0);
  // Rows must arrive without padding: under an alignment of 8, a row 3 pixels wide would take 16
  // bytes instead of 12 and overrun the buffer.
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads from the bottom row up; textures keep the top row first.
  const std::size_t stride = static_cast<std::size_t>(width_) * 4;
  auto& pixels = image->Pixels();
  // For a height of 3, output row 0 comes from GL row 2, row 1 from 1 and row 2 from 0.
  for (int y = 0; y < height_; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(y) * stride,
                rows.data() + static_cast<std::size_t>(height_ - 1 - y) * stride, stride);
  }
  return image;
}

}  // namespace engine
