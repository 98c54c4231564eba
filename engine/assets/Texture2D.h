#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/math/Color32.h"

namespace engine {

/// An image in memory: width x height pixels, RGBA with 8 bits per channel, rows from the top. Main thread only.
class Texture2D : public Asset {
 public:
  /// A texture of the given size, every pixel transparent black. Sizes below 1 give a 1 x 1 texture.
  Texture2D(int width, int height);

  /// Decodes PNG, JPEG, TGA or BMP bytes; throws AssetError (naming `sourceName`) when they do not decode.
  static std::shared_ptr<Texture2D> Decode(std::string_view bytes, std::string_view sourceName);
  /// As `Decode`, but a PNG whose header and chunks are whole (every chunk's checksum right, the image's end there)
  /// keeps its bytes and is decoded when its pixels are first asked for: a run that never draws it never pays for
  /// it. Should such a PNG still not decode then, the error is logged and its pixels stay transparent black.
  static std::shared_ptr<Texture2D> Read(std::string bytes, std::string_view sourceName);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Width * height * 4 bytes.
  const std::vector<std::uint8_t>& Pixels() const {
    if (!encoded_.empty()) DecodePending();
    return pixels_;
  }
  std::vector<std::uint8_t>& Pixels() {
    if (!encoded_.empty()) DecodePending();
    return pixels_;
  }
  /// Whether the pixels are in memory (false for a `Read` texture until they are first asked for).
  bool IsDecoded() const { return encoded_.empty(); }

  /// The pixel at column x, row y from the top; out-of-range coordinates are clamped to the edge.
  Color32 GetPixel(int x, int y) const;
  /// Ignored outside the texture.
  void SetPixel(int x, int y, Color32 color);

  /// Counts the changes announced with `MarkChanged`; a renderer uploads the texture again when it moves on.
  std::uint64_t Revision() const { return revision_; }
  /// Announces that the pixels were rewritten (a video's next picture).
  void MarkChanged() { ++revision_; }

 private:
  struct Pending {};
  Texture2D(Pending, int width, int height, std::string encoded, std::string_view sourceName);
  void DecodePending() const;

  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  /// The file's bytes while they wait to be decoded; empty once the pixels are there.
  mutable std::string encoded_;
  std::string sourceName_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine
