#include "engine/assets/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "engine/assets/AssetError.h"

namespace engine {

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes, std::string_view sourceName) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw AssetError(std::string(sourceName), "", std::string(sourceName) + ": not an image (empty or too large)");
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    throw AssetError(
        std::string(sourceName), "",
        std::string(sourceName) + ": image does not decode (" + (reason ? reason : "unknown reason") + ")");
  }
  auto texture = std::make_shared<Texture2D>(width, height);
  std::memcpy(texture->pixels_.data(), decoded, texture->pixels_.size());
  stbi_image_free(decoded);
  return texture;
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace engine
