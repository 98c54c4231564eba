/*
 * Measures and cuts UTF-8 text in UTF-16 units, decoding one character at a time.
 */
#include "engine/canvas/Utf16.h"

#include "engine/text/Utf8.h"

namespace engine {

std::size_t Utf16::Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t offset = 0; offset < utf8.size();) {
    std::size_t length = 0;
    units += UnitsOf(Utf8::Next(utf8, offset, length));
    offset += length;
  }
  return units;
}

std::string Utf16::Truncate(std::string_view utf8, std::size_t maxUnits) {
  std::size_t units = 0;
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    std::size_t length = 0;
    const std::size_t next = units + UnitsOf(Utf8::Next(utf8, offset, length));
    // With a limit of 2, a 1-unit character followed by a 2-unit one gives 3, so only the first is
    // kept.
    if (next > maxUnits) break;
    units = next;
    offset += length;
  }
  return std::string(utf8.substr(0, offset));
}

}  // namespace engine
