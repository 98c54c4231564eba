/*
 * Turns parsed text into positioned character boxes in three passes. The shaper first gives an
 * advance for each character, run by run; a scan then cuts the characters into lines; finally each
 * line is aligned and its boxes are placed from the top down. Indices refer to the visible
 * characters throughout, which lets a glyph be traced back to its run.
 */
#include "engine/canvas/TextLayout.h"

#include <algorithm>
#include <string_view>

#include "engine/canvas/RichText.h"
#include "engine/canvas/TextShaper.h"

namespace engine {

namespace {

struct Line {
  std::size_t begin = 0;  // character indices, end exclusive, the breaking character excluded
  std::size_t end = 0;
  float width = 0.0f;  // without trailing spaces
};

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

float WidthWithoutTrailingSpaces(const std::u32string& chars, const std::vector<float>& advances, std::size_t begin,
                                 std::size_t end) {
  while (end > begin && IsSpace(chars[end - 1])) --end;
  float width = 0.0f;
  for (std::size_t i = begin; i < end; ++i) width += advances[i];
  return width;
}

}  // namespace

TextLayoutResult TextLayout::Layout(const RichText& text, const TextShaper& shaper,
                                    const TextLayoutSettings& settings) {
  const std::u32string& chars = text.Characters();
  std::vector<float> advances(chars.size(), 0.0f);
  std::vector<float> runAdvances;
  for (const RichTextRun& run : text.Runs()) {
    shaper.Shape(settings.font, settings.fontSize, run.bold,
                 std::u32string_view(chars).substr(run.begin, run.end - run.begin), runAdvances);
    // The bounds check limits the copy to existing characters; a character that gets no advance
    // keeps zero width.
    for (std::size_t i = 0; i < runAdvances.size() && run.begin + i < chars.size(); ++i) {
      advances[run.begin + i] = runAdvances[i];
    }
  }

  const float maxWidth = settings.rect.width;
  // A rectangle without width turns wrapping off, as otherwise nearly every character would get
  // its own line.
  const bool wrap = settings.wrap && maxWidth > 0.0f;
  std::vector<Line> lines;
  float longestUnwrapped = 0.0f;
  // Counted apart from the pen, which restarts at each wrap, so the preferred width does not
  // depend on where lines break.
  float unwrapped = 0.0f;

  std::size_t lineBegin = 0;
  std::size_t lastBreak = std::u32string::npos;  // index just after the last space of the current line
  float pen = 0.0f;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U'\n') {
      lines.push_back({lineBegin, i, WidthWithoutTrailingSpaces(chars, advances, lineBegin, i)});
      lineBegin = i + 1;
      lastBreak = std::u32string::npos;
      pen = 0.0f;
      longestUnwrapped = std::max(longestUnwrapped, unwrapped);
      unwrapped = 0.0f;
      continue;
    }
    unwrapped += advances[i];
    // Spaces never start a new line, so they may hang over the edge. Requiring i > lineBegin
    // leaves at least one character on a line, even when it is wider than the rectangle.
    if (wrap && !IsSpace(c) && pen + advances[i] > maxWidth && i > lineBegin) {
      // With a width of 50 and advances of 10, "abc defg" overflows at "e". The break goes back to
      // index 4, giving "abc " a width of 30, and "d" moves down. With no space on the line, the
      // word is cut at i.
      const std::size_t breakAt = lastBreak != std::u32string::npos ? lastBreak : i;
      lines.push_back({lineBegin, breakAt, WidthWithoutTrailingSpaces(chars, advances, lineBegin, breakAt)});
      lineBegin = breakAt;
      lastBreak = std::u32string::npos;
      pen = 0.0f;
      // Characters carried over to the new line already take up width there.
      for (std::size_t j = lineBegin; j < i; ++j) pen += advances[j];
    }
    pen += advances[i];
    if (IsSpace(c)) lastBreak = i + 1;
  }
  // Runs even for empty text, which therefore has one line and a height; a final line break
  // likewise adds an empty line.
  lines.push_back({lineBegin, chars.size(), WidthWithoutTrailingSpaces(chars, advances, lineBegin, chars.size())});
  longestUnwrapped = std::max(longestUnwrapped, unwrapped);

  const float lineHeight = shaper.Metrics(settings.font, settings.fontSize).lineHeight * settings.lineSpacing;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const Rect& rect = settings.rect;
  // A block 40 high, centred in a height of 100, starts 30 below the top edge. If the block is
  // taller than the rectangle the free space is negative, so centred text overflows equally at
  // both ends.
  const float top = rect.YMax() - (rect.height - blockHeight) * VerticalFraction(settings.alignment);

  TextLayoutResult result;
  result.lineCount = static_cast<int>(lines.size());
  result.preferredSize = {longestUnwrapped, blockHeight};
  result.glyphs.reserve(chars.size());
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const Line& line = lines[l];
    float x = rect.XMin() + (rect.width - line.width) * HorizontalFraction(settings.alignment);
    const float yMax = top - lineHeight * static_cast<float>(l);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      // Y points up, so the box's origin is one line height below the line's top.
      result.glyphs.push_back({i, chars[i], Rect(x, yMax - lineHeight, advances[i], lineHeight), static_cast<int>(l)});
      x += advances[i];
    }
  }
  return result;
}

const TextGlyph* TextLayout::GlyphAt(const TextLayoutResult& layout, Vector2 localPoint) {
  for (const TextGlyph& glyph : layout.glyphs) {
    if (glyph.box.Contains(localPoint)) return &glyph;
  }
  return nullptr;
}

}  // namespace engine
