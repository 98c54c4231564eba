/*
 * Checks UTF-8 conversion both ways: valid text survives a round trip, and malformed bytes or
 * invalid code points become replacement characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

TEST(Utf8Test, RoundTripsAndReplacesMalformedInput) {
  // One character of each encoded length, from one byte to four.
  const std::string text = "A\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x98\x80";
  EXPECT_EQ(Utf8::Encode(Utf8::Decode(text)), text);
  constexpr char32_t r = Utf8::kReplacement;
  // Each rejected byte yields its own replacement, so the expected counts equal the byte counts.
  EXPECT_EQ(Utf8::Decode("\xC0\xAF"), std::u32string(2, r));                  // overlong '/'
  EXPECT_EQ(Utf8::Decode("\xED\xA0\x80"), std::u32string(3, r));              // encoded surrogate
  EXPECT_EQ(Utf8::Decode("ab\xE4\xBD"), (std::u32string{U'a', U'b', r, r}));  // cut off at the end
  EXPECT_EQ(Utf8::Decode("\xF4\x90\x80\x80"), std::u32string(4, r));          // past U+10FFFF
}

TEST(Utf8Test, AppendWritesReplacementForNonCharacters) {
  std::string out;
  Utf8::Append(out, 0xD800);
  Utf8::Append(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace engine
