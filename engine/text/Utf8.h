#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// UTF-8 decoding and encoding, the one reader of UTF-8 for every layer. Malformed input never fails: each byte that
/// does not start a valid sequence reads as one U+FFFD, so counting and truncation stay defined for any bytes a user or
/// a file supplies.
class Utf8 {
 public:
  static constexpr char32_t kReplacement = 0xFFFD;

  /// Decodes the code point starting at `offset` and returns it; `length` receives the bytes it used (at least 1).
  static char32_t Next(std::string_view text, std::size_t offset, std::size_t& length);
  static std::u32string Decode(std::string_view text);
  static std::string Encode(std::u32string_view codePoints);
  static void Append(std::string& out, char32_t codePoint);
};

}  // namespace engine
