/*
 * Checks how markup is split into visible text, style runs and links. Parsing removes the tags it
 * understands, and positions in runs and links count characters of the remaining text. Tags it
 * does not understand stay in the text as typed.
 */
#include <gtest/gtest.h>

#include "engine/canvas/RichText.h"

namespace engine {
namespace {

TEST(RichTextTest, ColourTagColoursOnlyItsCharacters) {
  const RichText text = RichText::Parse("Out: <color=#FF0000>Bob</color>!");
  EXPECT_EQ(text.PlainText(), "Out: Bob!");
  ASSERT_EQ(text.Runs().size(), 3u);
  EXPECT_FALSE(text.RunAt(0)->color.has_value());
  ASSERT_TRUE(text.RunAt(5)->color.has_value());
  EXPECT_EQ(*text.RunAt(5)->color, Color(1.0f, 0.0f, 0.0f, 1.0f));
  // "Out: " takes positions 0 to 4 and "Bob" 5 to 7. The end is one past the last character, so
  // position 8 is already the next run.
  EXPECT_EQ(text.RunAt(5)->end, 8u);
  EXPECT_FALSE(text.RunAt(8)->color.has_value());
}

TEST(RichTextTest, HexColoursParseInAnyCaseWithOptionalAlpha) {
  struct Case {
    const char* value;
    bool valid;
    Color color;
  };
  const Case cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#00ff7f", true, {0, 1, 127.0f / 255.0f, 1}},
      {"#FFFFFF80", true, {1, 1, 1, 128.0f / 255.0f}},
      {"FF0000", false, {}},
      {"#FF00", false, {}},
      {"#GG0000", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const auto parsed = RichText::ParseHexColor(c.value);
    EXPECT_EQ(parsed.has_value(), c.valid) << c.value;
    // An unexpected failure to parse has been reported above; reading the empty value here would
    // be undefined.
    if (parsed && c.valid) {
      EXPECT_EQ(*parsed, c.color) << c.value;
    }
  }
}

TEST(RichTextTest, NestedColoursPopBackToTheOuterOne) {
  const RichText text = RichText::Parse("<color=#0000FF>a<color=#00FF00>b</color>c</color>d");
  EXPECT_EQ(text.PlainText(), "abcd");
  EXPECT_EQ(*text.RunAt(0)->color, Color::blue);
  EXPECT_EQ(*text.RunAt(1)->color, Color::green);
  // The first closing tag ends green and brings back blue instead of clearing the colour.
  EXPECT_EQ(*text.RunAt(2)->color, Color::blue);
  EXPECT_FALSE(text.RunAt(3)->color.has_value());
}

TEST(RichTextTest, BoldAndLinksMarkTheirRanges) {
  const RichText text = RichText::Parse("Read <link=\"https://example.org/p\"><b>the policy</b></link> now");
  EXPECT_EQ(text.PlainText(), "Read the policy now");
  ASSERT_EQ(text.Links().size(), 1u);
  EXPECT_EQ(text.Links()[0].id, "https://example.org/p");
  EXPECT_EQ(text.Links()[0].begin, 5u);
  EXPECT_EQ(text.Links()[0].end, 15u);
  EXPECT_TRUE(text.RunAt(5)->bold);
  // A run stores the index of its link in Links(), with -1 for none.
  EXPECT_EQ(text.RunAt(5)->link, 0);
  EXPECT_FALSE(text.RunAt(15)->bold);
  EXPECT_EQ(text.RunAt(15)->link, -1);
  // Quotes around the id are optional, and tag names match in any case.
  EXPECT_EQ(RichText::Parse("<LINK=id>x</Link>").Links()[0].id, "id");
}

TEST(RichTextTest, UnknownOrMalformedTagsStayVisible) {
  const struct {
    const char* markup;
    const char* visible;
  } cases[] = {
      {"a <i>b</i>", "a <i>b</i>"},
      {"<color=red>x</color>", "<color=red>x"},  // the close tag is known and consumed
      {"<color=#FF00>x", "<color=#FF00>x"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"<<b>x</b>", "<x"},
      {"unclosed <b", "unclosed <b"},
      {"<link=\"id>x</link>", "<link=\"id>x"},
      {"</b></color></link>plain", "plain"},
  };
  // In "<<b>x</b>" the first bracket starts no tag and stays, while the bold tag right after it is
  // still recognised. Closing tags with nothing open are dropped.
  for (const auto& c : cases) EXPECT_EQ(RichText::Parse(c.markup).PlainText(), c.visible) << c.markup;
}

TEST(RichTextTest, PlainKeepsMarkupAsCharacters) {
  const RichText text = RichText::Plain("<b>x</b>");
  EXPECT_EQ(text.PlainText(), "<b>x</b>");
  // Position 3 is the "x", which parsing would have made bold.
  EXPECT_FALSE(text.RunAt(3)->bold);
}

}  // namespace
}  // namespace engine
