#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/canvas/TextShaper.h"
#include "engine/platform/SystemLanguage.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

class FontAsset;

/// Which opened face draws a character, and the glyph's index in it.
struct FontGlyph {
  int face = -1;
  unsigned index = 0;
  bool Valid() const { return face >= 0; }
  friend bool operator==(const FontGlyph&, const FontGlyph&) = default;
};

/// A rendered glyph: 8-bit coverage, rows from the top; `left` and `top` place it from the pen on the baseline,
/// in pixels (y up).
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<std::uint8_t> pixels;
};

/// Font files opened with FreeType, and the choice of face for each character: a text's own font first, then the
/// fallback fonts in order (by default the system's Latin font, then its CJK collection), so a name in any script
/// shows whatever font the text asks for. Measures are in ems (multiply by the size); glyphs render at whole pixel
/// sizes. Main thread only.
class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  /// True when FreeType runs and a text without a font of its own has a face to be drawn with.
  bool Ready();
  /// Replaces the fallback fonts (tried in order after a text's own font).
  void SetFallbacks(std::vector<std::filesystem::path> files);
  /// Picks the face of font collections that suits the language (the Japanese, Korean, simplified or traditional
  /// Chinese face of the CJK collection); other languages take a collection's first face.
  void SetLanguage(SystemLanguage language);
  /// Counts changes of the faces in use, so glyph caches know when to drop what they hold.
  std::uint64_t Generation() const { return generation_; }

  /// The face and glyph for `character` in a text set in `font` (null: the fallbacks alone). When no face has it, the
  /// first face's missing-glyph box; invalid when no font opened at all.
  FontGlyph Resolve(const FontAsset* font, char32_t character);
  /// Horizontal advance in ems; bold glyphs are widened by a 24th of an em as they are drawn.
  float AdvanceEm(FontGlyph glyph, bool bold);
  /// Ascent, descent and line height of the text's first face, in ems.
  FontMetrics MetricsEm(const FontAsset* font);
  /// The family name of the face that draws `glyph` ("Noto Sans CJK KR"); empty for an invalid glyph.
  std::string FamilyName(FontGlyph glyph) const;
  /// Renders the glyph at `pixelSize` pixels per em; false when it cannot (the bitmap is then empty).
  bool Rasterize(FontGlyph glyph, int pixelSize, bool bold, GlyphBitmap& out);

 private:
  struct Face {
    std::filesystem::path file;
    FT_FaceRec_* face = nullptr;
    float unitsPerEm = 1.0f;
  };
  struct Chain {
    std::vector<int> faces;
    std::unordered_map<char32_t, FontGlyph> glyphs;
  };

  Chain& ChainFor(const FontAsset* font);
  /// Opens a file once; -1 (remembered, warned once) when it is not a font FreeType reads.
  int OpenFace(const std::filesystem::path& file);
  void CloseFaces();

  FT_LibraryRec_* library_ = nullptr;
  std::vector<Face> faces_;
  std::map<std::string, int> facesByFile_;
  std::unordered_map<std::string, Chain> chains_;
  std::vector<std::filesystem::path> fallbacks_;
  std::string region_;
  std::unordered_map<std::uint64_t, float> advances_;
  std::uint64_t generation_ = 0;
};

}  // namespace engine
