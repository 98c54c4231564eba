#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Utf16.h"

namespace engine {
namespace {

struct LengthCase {
  const char* name;
  std::string text;
  std::size_t units;
};

TEST(Utf16Test, CountsCodeUnitsNotBytesOrCharacters) {
  const LengthCase cases[] = {
      {"ascii", "Player1", 7},
      {"two-byte", "Jos\xC3\xA9", 4},                 // é is one unit, two bytes
      {"three-byte", "\xE4\xBD\xA0\xE5\xA5\xBD", 2},  // two CJK characters
      {"astral",
       "a\xF0\x9F\x98\x80"
       "b",
       4},                                // an emoji is a surrogate pair
      {"cut sequence", "ab\xE4\xBD", 4},  // each byte of a cut-off sequence is one replacement
      {"stray continuation", "\x80x", 2},
      {"empty", "", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf16::Length(c.text), c.units) << c.name;
}

TEST(Utf16Test, TruncateKeepsWholeCharacters) {
  const std::string emoji = "\xF0\x9F\x98\x80";
  EXPECT_EQ(Utf16::Truncate("abcdef", 3), "abc");
  EXPECT_EQ(Utf16::Truncate("ab", 12), "ab");
  // The pair would need units 3 and 4 of a limit of 3: it is dropped whole, never split.
  EXPECT_EQ(Utf16::Truncate("ab" + emoji + "c", 3), "ab");
  EXPECT_EQ(Utf16::Truncate("ab" + emoji + "c", 4), "ab" + emoji);
  EXPECT_EQ(Utf16::Truncate("x", 0), "");
  EXPECT_LE(Utf16::Length(Utf16::Truncate("Jos\xC3\xA9 Mar\xC3\xAD"
                                          "a",
                                          5)),
            5u);
}

}  // namespace
}  // namespace engine
