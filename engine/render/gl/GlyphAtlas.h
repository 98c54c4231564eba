#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/math/Rect.h"
#include "engine/render/gl/FontLibrary.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

/// Rendered glyphs packed in rows into one single-channel GL texture, each rendered once per pixel size and weight.
/// When the texture is full it starts over empty (glyphs still drawn in the frame that overflowed may show wrong for
/// that frame).
class GlyphAtlas {
 public:
  /// Where a glyph sits in the atlas and how to place it from the pen, in pixels at its size.
  struct Entry {
    /// Texture coordinates, v up as meshes use them (the image's top row at v = 1).
    Rect uv;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
  };

  GlyphAtlas(const GlApi& gl, FontLibrary& library, int size = 2048);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  /// The glyph at `pixelSize`, rendered and uploaded at first use; an entry without area for blank glyphs.
  const Entry& Get(FontGlyph glyph, int pixelSize, bool bold);
  GLuint Texture() const { return texture_; }
  /// How many times the atlas filled up and started over.
  int Resets() const { return resets_; }

 private:
  void Clear();

  const GlApi& gl_;
  FontLibrary& library_;
  int size_;
  GLuint texture_ = 0;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t generation_ = 0;
  int penX_ = 1;
  int penY_ = 1;
  int rowHeight_ = 0;
  int resets_ = 0;
  GlyphBitmap scratch_;
};

}  // namespace engine
