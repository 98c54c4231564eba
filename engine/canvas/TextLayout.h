#pragma once

#include <cstddef>
#include <vector>

#include "engine/canvas/TextAnchor.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

class FontAsset;
class RichText;
class TextShaper;

/// What a text's layout depends on besides its characters.
struct TextLayoutSettings {
  const FontAsset* font = nullptr;
  float fontSize = 14.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Break lines at spaces (or inside a word too long for a line) to fit the rectangle's width.
  bool wrap = true;
  /// Multiplies the font's line height.
  float lineSpacing = 1.0f;
  /// The text's rectangle in its own local space.
  Rect rect;
};

/// One placed character: its index in the visible text and its box in the rectangle's space.
struct TextGlyph {
  std::size_t index = 0;
  char32_t character = 0;
  Rect box;
  int line = 0;
};

/// The placed characters of a text (line breaks produce no glyph).
struct TextLayoutResult {
  std::vector<TextGlyph> glyphs;
  int lineCount = 0;
  /// Width of the longest line without wrapping, and height of every line as laid out.
  Vector2 preferredSize;
};

/// Line breaking and alignment over a shaper's advances. A line is as high as the font's line height × spacing;
/// trailing spaces do not count for a line's alignment.
class TextLayout {
 public:
  static TextLayoutResult Layout(const RichText& text, const TextShaper& shaper, const TextLayoutSettings& settings);
  /// The glyph whose box contains `localPoint`, or null.
  static const TextGlyph* GlyphAt(const TextLayoutResult& layout, Vector2 localPoint);
};

}  // namespace engine
