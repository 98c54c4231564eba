/*
 * Packs rendered glyphs from left to right into rows of one texture and remembers where each went.
 * Get answers from the map, or rasterizes into a scratch bitmap, finds room, uploads and records
 * the entry. A change of the font library's generation or a full texture empties the map, so a
 * reference from Get must not be held across later calls.
 */
#include "engine/render/gl/GlyphAtlas.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Packs the face into bits 56 to 63, the pixel size into bits 46 to 55 and the weight into bit 45,
// above the glyph index. Sizes must stay below 1024 to remain distinct: 1025 would share a key
// with 1.
std::uint64_t Key(FontGlyph glyph, int pixelSize, bool bold) {
  return (static_cast<std::uint64_t>(glyph.face & 0xFF) << 56) | (static_cast<std::uint64_t>(pixelSize & 0x3FF) << 46) |
         (static_cast<std::uint64_t>(bold) << 45) | static_cast<std::uint64_t>(glyph.index);
}

// Pixels left between neighbours and at the borders, so linear filtering at a glyph's edge does
// not reach the next glyph.
constexpr int kPadding = 1;

}  // namespace

GlyphAtlas::GlyphAtlas(const GlApi& gl, FontLibrary& library, int size) : gl_(gl), library_(library), size_(size) {
  gl_.GenTextures(1, &texture_);
  gl_.BindTexture(GL_TEXTURE_2D, texture_);
  const std::vector<unsigned char> empty(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0);
  // Rows are one byte per pixel, so their length need not be a multiple of GL's default alignment
  // of 4.
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, size_, size_, 0, GL_RED, GL_UNSIGNED_BYTE, empty.data());
  // There is a single level, and without this limit a mipmapping filter would treat the texture as
  // incomplete.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  generation_ = library_.Generation();
}

GlyphAtlas::~GlyphAtlas() { gl_.DeleteTextures(1, &texture_); }

void GlyphAtlas::Clear() {
  entries_.clear();
  penX_ = kPadding;
  penY_ = kPadding;
  rowHeight_ = 0;
}

const GlyphAtlas::Entry& GlyphAtlas::Get(FontGlyph glyph, int pixelSize, bool bold) {
  // A face number may mean another font after a change, so old entries cannot be matched by key
  // any more.
  if (generation_ != library_.Generation()) {
    Clear();
    generation_ = library_.Generation();
  }
  const std::uint64_t key = Key(glyph, pixelSize, bold);
  if (const auto it = entries_.find(key); it != entries_.end()) return it->second;

  Entry entry;
  // Blank, failed or oversized glyphs skip the upload but are still stored below as empty entries,
  // so they are not rasterized again on the next call.
  if (library_.Rasterize(glyph, pixelSize, bold, scratch_) && scratch_.width > 0 && scratch_.height > 0 &&
      scratch_.width + 2 * kPadding <= size_ && scratch_.height + 2 * kPadding <= size_) {
    // In a 2048 atlas, a glyph 50 wide at penX_ 2000 needs 2051 and moves to a new row. With penY_
    // 1 and a row 40 high, that row starts at 42.
    if (penX_ + scratch_.width + kPadding > size_) {
      penX_ = kPadding;
      penY_ += rowHeight_ + kPadding;
      rowHeight_ = 0;
    }
    if (penY_ + scratch_.height + kPadding > size_) {
      ++resets_;
      // The size check above guarantees that the glyph fits at the fresh pen position.
      Clear();
    }
    gl_.BindTexture(GL_TEXTURE_2D, texture_);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, scratch_.width, scratch_.height, GL_RED, GL_UNSIGNED_BYTE,
                      scratch_.pixels.data());
    const float size = static_cast<float>(size_);
    // Row 0 of the texture is the top of the atlas image, which is v = 1.
    const float u0 = static_cast<float>(penX_) / size;
    const float u1 = static_cast<float>(penX_ + scratch_.width) / size;
    const float vTop = 1.0f - static_cast<float>(penY_) / size;
    const float vBottom = 1.0f - static_cast<float>(penY_ + scratch_.height) / size;
    entry.uv = Rect::MinMaxRect(u0, vBottom, u1, vTop);
    entry.width = scratch_.width;
    entry.height = scratch_.height;
    entry.left = scratch_.left;
    entry.top = scratch_.top;
    penX_ += scratch_.width + kPadding;
    rowHeight_ = std::max(rowHeight_, scratch_.height);
  }
  return entries_.emplace(key, entry).first->second;
}

}  // namespace engine
