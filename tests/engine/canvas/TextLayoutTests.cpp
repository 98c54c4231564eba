/*
 * Checks where layout puts glyphs, using a shaper with fixed advances so that expected positions
 * can be worked out by hand. Lay parses the markup, fills in the settings and returns the finished
 * layout by value. The tests read glyph boxes, line numbers and the preferred size from that
 * result, and one hands it back to GlyphAt for a hit test.
 */
#include <gtest/gtest.h>

#include "engine/canvas/FixedAdvanceShaper.h"
#include "engine/canvas/RichText.h"
#include "engine/canvas/TextLayout.h"

namespace engine {
namespace {

// Size 10 with the default ratio: every character is 5 wide and every line 10 high.
TextLayoutResult Lay(const char* text, Rect rect, TextAnchor alignment = TextAnchor::UpperLeft, bool wrap = true) {
  static const FixedAdvanceShaper shaper;
  TextLayoutSettings settings;
  settings.fontSize = 10.0f;
  settings.rect = rect;
  settings.alignment = alignment;
  settings.wrap = wrap;
  return TextLayout::Layout(RichText::Parse(text), shaper, settings);
}

TEST(TextLayoutTest, AlignmentPlacesTheBlockInsideTheRect) {
  const Rect rect(-50, -20, 100, 40);  // centred on the pivot
  struct Case {
    TextAnchor anchor;
    float firstX;
    float firstYMax;
  };
  // The block is 20 wide and 10 high in a rect from -50 to 50 and from -20 to 20. UpperRight gives
  // x = 50 - 20 = 30, MiddleCenter gives x = -10 and a top of 5, and LowerCenter puts the top at
  // -20 + 10 = -10.
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50, 20},
      {TextAnchor::UpperRight, 30, 20},
      {TextAnchor::MiddleCenter, -10, 5},
      {TextAnchor::LowerCenter, -10, -10},
  };
  for (const auto& c : cases) {
    const TextLayoutResult layout = Lay("abcd", rect, c.anchor);
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, c.firstX) << static_cast<int>(c.anchor);
    EXPECT_FLOAT_EQ(layout.glyphs[0].box.YMax(), c.firstYMax) << static_cast<int>(c.anchor);
  }
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
  // 30 wide holds six characters.
  TextLayoutResult layout = Lay("ab cd efgh", Rect(0, 0, 30, 100));
  ASSERT_EQ(layout.lineCount, 2);
  EXPECT_EQ(layout.glyphs[6].character, U'e');
  EXPECT_EQ(layout.glyphs[6].line, 1);
  EXPECT_FLOAT_EQ(layout.glyphs[6].box.x, 0);
  EXPECT_FLOAT_EQ(layout.preferredSize.x, 50);  // unwrapped width
  EXPECT_FLOAT_EQ(layout.preferredSize.y, 20);

  layout = Lay("abcdefghij", Rect(0, 0, 30, 100));
  EXPECT_EQ(layout.lineCount, 2);
  EXPECT_EQ(layout.glyphs[6].line, 1);

  layout = Lay("ab cd efgh", Rect(0, 0, 30, 100), TextAnchor::UpperLeft, false);
  EXPECT_EQ(layout.lineCount, 1);
}

TEST(TextLayoutTest, NewlinesBreakAndTrailingSpacesDoNotShiftCentredLines) {
  const TextLayoutResult layout = Lay("ab  \ncd", Rect(0, 0, 100, 100), TextAnchor::UpperCenter);
  ASSERT_EQ(layout.lineCount, 2);
  EXPECT_FLOAT_EQ(layout.glyphs[0].box.x, 45);  // "ab" is 10 wide, the two spaces are ignored
  EXPECT_EQ(layout.glyphs.back().character, U'd');
  EXPECT_EQ(layout.glyphs.back().line, 1);
}

TEST(TextLayoutTest, GlyphAtFindsTheCharacterUnderAPoint) {
  const TextLayoutResult layout = Lay("go <link=x>here</link>", Rect(0, 0, 200, 10));
  // The tag takes up no index and no width: h is glyph 3 and spans x 15 to 20. The text ends at
  // 35, so x = 150 hits nothing.
  const TextGlyph* glyph = TextLayout::GlyphAt(layout, {17, 5});
  ASSERT_NE(glyph, nullptr);
  EXPECT_EQ(glyph->index, 3u);
  EXPECT_EQ(TextLayout::GlyphAt(layout, {150, 5}), nullptr);
}

}  // namespace
}  // namespace engine
