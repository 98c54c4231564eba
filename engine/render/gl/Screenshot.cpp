/*
 * Encodes pixels as a PNG through stb_image_write, taking them from the current renderer's last
 * frame or from the caller.
 */
#include "engine/render/gl/Screenshot.h"

#include <stb/stb_image_write.h>

#include "engine/assets/Texture2D.h"
#include "engine/diagnostics/Log.h"
#include "engine/render/gl/Renderer.h"

namespace engine {

bool Screenshot::Capture(const std::filesystem::path& path) {
  Renderer* renderer = Renderer::Current();
  const std::shared_ptr<Texture2D> frame = renderer ? renderer->ReadFrame() : nullptr;
  if (!frame) {
    Log::Error("screenshot: no frame has been drawn, '{}' not written", path.string());
    return false;
  }
  return WritePng(*frame, path);
}

bool Screenshot::WritePng(const Texture2D& image, const std::filesystem::path& path) {
  // Rows are tightly packed at four bytes per pixel, so a 640 pixel wide image has a stride of
  // 2560 bytes.
  const int ok =
      stbi_write_png(path.string().c_str(), image.Width(), image.Height(), 4, image.Pixels().data(), image.Width() * 4);
  if (!ok) Log::Error("screenshot: cannot write '{}'", path.string());
  return ok != 0;
}

}  // namespace engine
