/*
 * Turns image bytes into RGBA pixels with stb_image, either at once or on first access. `Read`
 * postpones the work for a PNG that passes `IsWholePng` and whose size stb can read; other input
 * goes to `Decode`, which throws on failure. A non-empty `encoded_` marks a texture still waiting,
 * and `Pixels()` then runs `DecodePending`, so pixel access here goes through `Pixels()` and not
 * `pixels_`.
 */
#include "engine/assets/Texture2D.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/diagnostics/Log.h"
#include "engine/math/Crc32.h"

namespace engine {

namespace {

constexpr std::string_view pngSignature = "\x89PNG\r\n\x1a\n";

std::uint32_t BigEndian32(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
         std::uint32_t{bytes[3]};
}

/// Whether `bytes` are a PNG whose chunks are all there and intact: the signature, the header chunk first, image
/// data, the end chunk, and every chunk's checksum right.
bool IsWholePng(std::string_view bytes) {
  if (!bytes.starts_with(pngSignature)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t at = pngSignature.size();
  bool sawImageData = false;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte checksum, so 12 bytes besides
  // the data. `at` never passes the end, which keeps the unsigned subtraction from wrapping.
  while (bytes.size() - at >= 12) {
    const std::uint32_t length = BigEndian32(data + at);
    if (length > bytes.size() - at - 12) return false;
    const std::string_view type = bytes.substr(at + 4, 4);
    if (at == pngSignature.size() && (type != "IHDR" || length != 13)) return false;
    // The checksum covers type and data but not the length. For the header chunk at 8 with length
    // 13, it covers bytes 12 to 28 and is stored at 29, and the next chunk starts at 33.
    if (Crc32(bytes.substr(at + 4, length + 4)) != BigEndian32(data + at + 8 + length)) return false;
    at += 12 + length;
    if (type == "IDAT") sawImageData = true;
    if (type == "IEND") return sawImageData;
  }
  return false;
}

// stb keeps just its latest failure, so call this before any other stb function.
std::string DoesNotDecode(std::string_view sourceName) {
  const char* reason = stbi_failure_reason();
  return std::string(sourceName) + ": image does not decode (" + (reason ? reason : "unknown reason") + ")";
}

}  // namespace

Texture2D::Texture2D(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

Texture2D::Texture2D(Pending, int width, int height, std::string encoded, std::string_view sourceName)
    : width_(width), height_(height), encoded_(std::move(encoded)), sourceName_(sourceName) {}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes, std::string_view sourceName) {
  // stb takes the length as an int, so larger input has to be refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    throw AssetError(std::string(sourceName), "", std::string(sourceName) + ": not an image (empty or too large)");
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used.
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                           static_cast<int>(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) throw AssetError(std::string(sourceName), "", DoesNotDecode(sourceName));
  auto texture = std::make_shared<Texture2D>(width, height);
  std::memcpy(texture->pixels_.data(), decoded, texture->pixels_.size());
  stbi_image_free(decoded);
  return texture;
}

std::shared_ptr<Texture2D> Texture2D::Read(std::string bytes, std::string_view sourceName) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX) || !IsWholePng(bytes) ||
      !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                             &height, &channels) ||
      width < 1 || height < 1) {
    return Decode(bytes, sourceName);
  }
  // `make_shared` cannot reach the private constructor.
  return std::shared_ptr<Texture2D>(new Texture2D(Pending{}, width, height, std::move(bytes), sourceName));
}

void Texture2D::DecodePending() const {
  std::string encoded;
  // Emptying `encoded_` first means a failed decode is logged once and not tried again on each
  // access; the bytes are freed on return.
  encoded.swap(encoded_);
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* decoded = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()),
                                           static_cast<int>(encoded.size()), &width, &height, &channels, 4);
  // The copy is sized by the header's dimensions, so a different decoded size could read past
  // stb's buffer.
  if (decoded && width == width_ && height == height_) {
    std::memcpy(pixels_.data(), decoded, pixels_.size());
  } else {
    Log::Error(decoded ? sourceName_ + ": image does not decode to the size its header gives"
                       : DoesNotDecode(sourceName_));
  }
  stbi_image_free(decoded);
}

Color32 Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // Four bytes per pixel, row by row: in a texture 4 wide, column 1 of row 2 starts at (2 * 4 + 1)
  // * 4 = 36.
  const std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// Does not raise the revision; call `MarkChanged` once the edits are done.
void Texture2D::SetPixel(int x, int y, Color32 color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &Pixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = color.r;
  p[1] = color.g;
  p[2] = color.b;
  p[3] = color.a;
}

}  // namespace engine
