#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Lengths in UTF-16 code units, the unit in which text fields count their character limits. Text is held as UTF-8;
/// a character outside the basic plane counts 2, every other character (and every malformed byte) 1.
class Utf16 {
 public:
  static std::size_t Length(std::string_view utf8);
  /// The longest prefix of `utf8` that is at most `maxUnits` long; never splits a character, so a surrogate pair
  /// that does not fit is dropped whole.
  static std::string Truncate(std::string_view utf8, std::size_t maxUnits);
  static std::size_t UnitsOf(char32_t codePoint) { return codePoint >= 0x10000 ? 2 : 1; }
};

}  // namespace engine
