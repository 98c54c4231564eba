/*
 * Finds, measures and rasterizes glyphs with FreeType. ChainFor lists the faces to try for a font,
 * its own file first and then the fallbacks, opening them on demand; Resolve picks the first face
 * that has a character, and AdvanceEm and Rasterize work on the glyph it returns. A face is known
 * everywhere by its index in faces_, so a glyph is valid only until CloseFaces runs, which
 * SetFallbacks and a change of region cause. Advances and metrics are in ems, bitmaps in pixels.
 */
#include "engine/render/gl/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>

#include "engine/canvas/FontAsset.h"
#include "engine/diagnostics/Log.h"
#include "engine/render/gl/SystemFonts.h"

namespace engine {

namespace {

constexpr float kBoldWidening = 1.0f / 24.0f;  // FreeType's synthetic emboldening widens by this share of an em

// Packs bold into bit 0, the glyph index from bit 1 and the face from bit 33, so the fields stay
// apart as long as the index fits 32 bits.
std::uint64_t AdvanceKey(FontGlyph glyph, bool bold) {
  return (static_cast<std::uint64_t>(glyph.face) << 33) | (static_cast<std::uint64_t>(glyph.index) << 1) |
         (bold ? 1u : 0u);
}

bool EndsWith(const char* text, const std::string& suffix) {
  if (!text) return false;
  // The length test must come first, or a text shorter than the suffix would be read from before
  // its start.
  const std::size_t length = std::strlen(text);
  return length >= suffix.size() && std::memcmp(text + length - suffix.size(), suffix.data(), suffix.size()) == 0;
}

}  // namespace

FontLibrary::FontLibrary() {
  if (FT_Init_FreeType(&library_) != 0) {
    // With no library, OpenFace yields -1 for every file, so the chains stay empty and Ready is
    // false.
    library_ = nullptr;
    Log::Error("fonts: FreeType did not start");
  }
  // The order matters: a character that both files hold is taken from the Latin one.
  for (const std::filesystem::path& file : {SystemFonts::LatinFile(), SystemFonts::CjkFile()}) {
    if (!file.empty()) fallbacks_.push_back(file);
  }
}

FontLibrary::~FontLibrary() {
  // Faces go first, because FT_Done_FreeType also frees the faces still open and would leave these
  // pointers dangling.
  CloseFaces();
  if (library_) FT_Done_FreeType(library_);
}

// Builds the fallback chain if needed, so this call may open font files.
bool FontLibrary::Ready() { return library_ && !ChainFor(nullptr).faces.empty(); }

// The caches all hold face indices or are keyed by them, so they must be emptied together; a
// leftover entry would point at a different face once files are reopened. The generation number
// changes with each call.
void FontLibrary::CloseFaces() {
  for (Face& face : faces_) {
    if (face.face) FT_Done_Face(face.face);
  }
  faces_.clear();
  facesByFile_.clear();
  chains_.clear();
  advances_.clear();
  ++generation_;
}

void FontLibrary::SetFallbacks(std::vector<std::filesystem::path> files) {
  fallbacks_ = std::move(files);
  CloseFaces();
}

void FontLibrary::SetLanguage(SystemLanguage language) {
  const std::string region(SystemFonts::CjkRegion(language));
  // Only a new region is worth reopening the files for, since it decides which face OpenFace takes
  // from a collection.
  if (region == region_) return;
  region_ = region;
  CloseFaces();
}

// Returns the index of the file's face, or -1. Failures are remembered too, so a bad file is tried
// and warned about once until CloseFaces.
int FontLibrary::OpenFace(const std::filesystem::path& file) {
  const std::string key = file.string();
  if (const auto it = facesByFile_.find(key); it != facesByFile_.end()) return it->second;
  int result = -1;
  if (library_ && !key.empty()) {
    FT_Face probe = nullptr;
    if (FT_New_Face(library_, key.c_str(), 0, &probe) == 0) {
      // In a collection, the face whose family ends with the language's region ("Noto Sans CJK KR").
      if (probe->num_faces > 1 && !region_.empty()) {
        const long count = probe->num_faces;
        for (long i = 0; i < count; ++i) {
          FT_Face candidate = nullptr;
          if (FT_New_Face(library_, key.c_str(), i, &candidate) != 0) continue;
          // The leading space makes the region match as a whole word. If no family name matches,
          // the collection's first face stays in use.
          if (EndsWith(candidate->family_name, " " + region_)) {
            FT_Done_Face(probe);
            probe = candidate;
            break;
          }
          FT_Done_Face(candidate);
        }
      }
      if (FT_IS_SCALABLE(probe)) {
        result = static_cast<int>(faces_.size());
        // The floor of 1 keeps the later divisions by the em size from dividing by zero.
        faces_.push_back({file, probe, static_cast<float>(std::max<int>(probe->units_per_EM, 1))});
      } else {
        FT_Done_Face(probe);
      }
    }
    if (result < 0) Log::Warning("fonts: '{}' is not a font FreeType can draw; using the fallback fonts", key);
  }
  facesByFile_.emplace(key, result);
  return result;
}

FontLibrary::Chain& FontLibrary::ChainFor(const FontAsset* font) {
  const std::string key = font ? font->File().string() : std::string();
  if (const auto it = chains_.find(key); it != chains_.end()) return it->second;
  Chain chain;
  auto add = [&](const std::filesystem::path& file) {
    const int face = OpenFace(file);
    // A font that is also a fallback is listed once, at its earlier place.
    if (face >= 0 && std::find(chain.faces.begin(), chain.faces.end(), face) == chain.faces.end()) {
      chain.faces.push_back(face);
    }
  };
  if (font && !font->File().empty()) add(font->File());
  for (const auto& file : fallbacks_) add(file);
  return chains_.emplace(key, std::move(chain)).first->second;
}

FontGlyph FontLibrary::Resolve(const FontAsset* font, char32_t character) {
  Chain& chain = ChainFor(font);
  if (const auto it = chain.glyphs.find(character); it != chain.glyphs.end()) return it->second;
  FontGlyph glyph;
  for (int face : chain.faces) {
    const FT_UInt index = FT_Get_Char_Index(faces_[static_cast<std::size_t>(face)].face, character);
    if (index != 0) {
      glyph = {face, index};
      break;
    }
  }
  // When no face has the character, glyph 0 of the first face, the font's missing-glyph shape,
  // stands in. The result is cached either way, so the search runs once per character and chain.
  if (!glyph.Valid() && !chain.faces.empty()) glyph = {chain.faces.front(), 0};
  chain.glyphs.emplace(character, glyph);
  return glyph;
}

float FontLibrary::AdvanceEm(FontGlyph glyph, bool bold) {
  if (!glyph.Valid()) return 0.0f;
  const std::uint64_t key = AdvanceKey(glyph, bold);
  if (const auto it = advances_.find(key); it != advances_.end()) return it->second;
  const Face& face = faces_[static_cast<std::size_t>(glyph.face)];
  float advance = 0.0f;
  // Without scaling FreeType reports font units: 1024 in a 2048 unit em gives 0.5, or about 0.542
  // in bold. Glyphs with no advance, such as combining marks, stay at zero in bold too. A failed
  // load is cached as 0.
  if (FT_Load_Glyph(face.face, glyph.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
    advance = static_cast<float>(face.face->glyph->advance.x) / face.unitsPerEm;
    if (bold && advance > 0.0f) advance += kBoldWidening;
  }
  advances_.emplace(key, advance);
  return advance;
}

FontMetrics FontLibrary::MetricsEm(const FontAsset* font) {
  const Chain& chain = ChainFor(font);
  if (chain.faces.empty()) return {0.8f, 0.2f, 1.0f};
  const Face& face = faces_[static_cast<std::size_t>(chain.faces.front())];
  const float ascent = static_cast<float>(face.face->ascender) / face.unitsPerEm;
  // FreeType gives the descender as a negative number below the baseline, so the sign is turned.
  const float descent = -static_cast<float>(face.face->descender) / face.unitsPerEm;
  const float height = static_cast<float>(face.face->height) / face.unitsPerEm;
  // The line is never lower than its glyphs: ascent 0.95 and descent 0.25 raise a height of 1.1 to
  // 1.2.
  return {ascent, descent, std::max(height, ascent + descent)};
}

std::string FontLibrary::FamilyName(FontGlyph glyph) const {
  if (!glyph.Valid() || static_cast<std::size_t>(glyph.face) >= faces_.size()) return {};
  const char* name = faces_[static_cast<std::size_t>(glyph.face)].face->family_name;
  return name ? name : "";
}

// Renders one byte of coverage per pixel; whenever it returns false, out is left empty.
bool FontLibrary::Rasterize(FontGlyph glyph, int pixelSize, bool bold, GlyphBitmap& out) {
  out = GlyphBitmap{};
  if (!glyph.Valid() || pixelSize <= 0) return false;
  FT_Face face = faces_[static_cast<std::size_t>(glyph.face)].face;
  // The size is a state of the face shared by all callers, so it is set anew before each load.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  if (FT_Load_Glyph(face, glyph.index, FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0) return false;
  // Must sit between loading and rendering, as it thickens the outline that is then rendered.
  if (bold) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = face->glyph->bitmap_left;
  out.top = face->glyph->bitmap_top;
  out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
  for (int row = 0; row < out.height; ++row) {
    // FreeType's rows may be padded, so they are stepped by pitch and copied one by one into
    // tightly packed rows.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(out.width), source,
                static_cast<std::size_t>(out.width));
  }
  return true;
}

}  // namespace engine
