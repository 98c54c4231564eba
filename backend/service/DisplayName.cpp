/*
 * Checks display names and counts characters as code points, not bytes. Both public functions walk
 * the text with Decode, which moves the index past each valid sequence; on a malformed one they
 * stop at once, as the index has not moved.
 */
#include "backend/service/DisplayName.h"

#include <cstdint>

namespace backend {
namespace {

// Decodes the code point at `text[i]`, advancing `i`; nothing for a malformed or overlong sequence or a surrogate.
std::optional<std::uint32_t> Decode(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t extra = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xe0) == 0xc0) {
    extra = 1;
    point = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    extra = 2;
    point = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    extra = 3;
    point = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // The sequence's last byte is at i + extra, so a text cut off in the middle of a character is
  // refused before it is read.
  if (i + extra >= text.size()) return std::nullopt;
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xc0) != 0x80) return std::nullopt;
    // Each following byte adds six bits: for 0xc3 0xa9, 0x03 shifted by six and joined with 0x29
    // gives 0xe9.
    point = (point << 6) | (next & 0x3f);
  }
  static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  // The table is indexed by the number of following bytes. The pair 0xc0 0x80 decodes to 0, below
  // the 0x80 that two bytes must reach, so it is refused as overlong.
  if (point < kSmallest[extra] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return std::nullopt;
  i += extra + 1;
  return point;
}

bool IsControl(std::uint32_t point) { return point < 0x20 || (point >= 0x7f && point < 0xa0); }

bool IsSpace(std::uint32_t point) { return point == ' ' || point == 0xa0 || point == 0x3000; }

}  // namespace

std::optional<std::size_t> Utf8Length(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    if (!Decode(text, i)) return std::nullopt;
  }
  return count;
}

std::optional<std::string> DisplayNameProblem(std::string_view name) {
  std::size_t count = 0;
  std::uint32_t first = 0;
  std::uint32_t last = 0;
  for (std::size_t i = 0; i < name.size(); ++count) {
    const std::optional<std::uint32_t> point = Decode(name, i);
    if (!point) return "the name is not valid UTF-8";
    if (IsControl(*point)) return "the name holds a control character";
    if (count == 0) first = *point;
    last = *point;
  }
  if (count < kMinDisplayNameLength || count > kMaxDisplayNameLength) {
    return "the name must have " + std::to_string(kMinDisplayNameLength) + " to " +
           std::to_string(kMaxDisplayNameLength) + " characters";
  }
  // The length test has already turned away the empty name, so first and last hold real characters
  // here.
  if (IsSpace(first) || IsSpace(last)) return "the name starts or ends with white space";
  return std::nullopt;
}

}  // namespace backend
