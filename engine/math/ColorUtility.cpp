/*
 * Writes colours as hex digits and reads them from hex digits or names. Both directions pass
 * through Color32, so text carries only 8 bits per channel. A leading '#' decides how text is
 * read: with it only hex is tried, without it only the name table. The caller's colour is assigned
 * only after a match, which is why a failed parse leaves it alone.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cctype>
#include <cstdint>

#include "engine/math/Color32.h"

namespace engine {

namespace {

struct NamedColor {
  std::string_view name;
  Color32 value;
};

// The size must match the number of entries: a spare one would have an empty name, and empty text
// would then parse as a transparent colour. Values are not those of the Color constants: green
// here is (0, 128, 0) and yellow has no blue, unlike Color::green and Color::yellow.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {255, 0, 0, 255}},       {"cyan", {0, 255, 255, 255}},        {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},  {"lime", {0, 255, 0, 255}},          {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}}, {"silver", {192, 192, 192, 255}},    {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},  {"black", {0, 0, 0, 255}},           {"orange", {255, 165, 0, 255}},
    {"brown", {165, 42, 42, 255}},   {"maroon", {128, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"olive", {128, 128, 0, 255}},   {"navy", {0, 0, 128, 255}},          {"teal", {0, 128, 128, 255}},
    {"aqua", {0, 255, 255, 255}},    {"magenta", {255, 0, 255, 255}},
}};

// The high digit goes first: 181 is 0xB5, written as B and then 5.
void AppendHex(std::string& out, std::uint8_t value) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  out.push_back(kDigits[value >> 4]);
  out.push_back(kDigits[value & 0x0F]);
}

// Returns -1 for a character that is no hex digit, which ParseHex takes as failure.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter where char is signed: tolower is undefined for negative values other than
    // EOF, and bytes above 127 would be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool ParseHex(std::string_view digits, Color32& out) {
  const std::size_t count = digits.size();
  // Checked before the loop because values has room for only 8 digits.
  if (count != 3 && count != 4 && count != 6 && count != 8) return false;
  std::array<int, 8> values{};
  for (std::size_t i = 0; i < digits.size(); ++i) {
    values[i] = HexValue(digits[i]);
    if (values[i] < 0) return false;
  }
  switch (digits.size()) {
    case 3:
    case 4: {  // one digit per channel, doubled: "F80" is "FF8800"
      std::uint8_t channels[4] = {255, 255, 255, 255};
      // Multiplying by 17 repeats the digit: 8 becomes 8 * 16 + 8 = 136, or 0x88, and F becomes
      // 255.
      for (std::size_t i = 0; i < digits.size(); ++i) channels[i] = static_cast<std::uint8_t>(values[i] * 17);
      out = {channels[0], channels[1], channels[2], channels[3]};
      return true;
    }
    case 6:
    case 8: {
      std::uint8_t channels[4] = {255, 255, 255, 255};
      for (std::size_t i = 0; i < digits.size() / 2; ++i) {
        channels[i] = static_cast<std::uint8_t>(values[2 * i] * 16 + values[2 * i + 1]);
      }
      out = {channels[0], channels[1], channels[2], channels[3]};
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string ColorUtility::ToHtmlStringRGB(const Color& color) {
  const Color32 bytes(color);
  std::string out;
  out.reserve(6);
  AppendHex(out, bytes.r);
  AppendHex(out, bytes.g);
  AppendHex(out, bytes.b);
  return out;
}

std::string ColorUtility::ToHtmlStringRGBA(const Color& color) {
  const Color32 bytes(color);
  std::string out = ToHtmlStringRGB(color);
  AppendHex(out, bytes.a);
  return out;
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& color) {
  Color32 parsed;
  if (!text.empty() && text.front() == '#') {
    if (!ParseHex(text.substr(1), parsed)) return false;
    color = parsed;
    return true;
  }
  for (const NamedColor& named : kNamedColors) {
    if (EqualsIgnoreCase(text, named.name)) {
      color = named.value;
      return true;
    }
  }
  return false;
}

}  // namespace engine
