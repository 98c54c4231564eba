/*
 * Converts between UTF-8 and UTF-16LE, between bytes and Base64, and to and from URL escapes. Each
 * function builds a new string in one forward pass and shares no state with the others. The UTF-16
 * and Base64 results are raw bytes held in std::string, so they may contain zero bytes. Damaged
 * UTF-8 or UTF-16 is replaced and decoding goes on, whereas damaged Base64 throws.
 */
#include "core/utils/TextEncoding.h"

#include "engine/text/Utf8.h"

#include <cstdint>
#include <stdexcept>

namespace Corvane::Core {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Low byte first, whatever the machine's byte order: 0x20AC is written as AC 20.
void AppendUtf16(std::string& out, char16_t unit) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string TextEncoding::Utf8ToUtf16LE(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    const char32_t code = engine::Utf8::Next(utf8, i, length);
    // The loop has no step of its own; it advances by the number of bytes that Next reports for
    // this character.
    i += length;
    if (code >= 0x10000) {
      // Characters beyond 16 bits become a surrogate pair carrying ten bits each. U+1F600 has the
      // offset 0xF600, which gives 0xD83D and 0xDE00.
      const char32_t offset = code - 0x10000;
      AppendUtf16(out, static_cast<char16_t>(0xD800 + (offset >> 10)));
      AppendUtf16(out, static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    } else {
      AppendUtf16(out, static_cast<char16_t>(code));
    }
  }
  return out;
}

std::string TextEncoding::Utf16LEToUtf8(std::string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  const std::size_t units = utf16.size() / 2;
  auto unitAt = [&](std::size_t index) {
    // The casts to unsigned char stop a byte such as 0xAC from being sign-extended and filling the
    // upper bits.
    return static_cast<char16_t>(static_cast<unsigned char>(utf16[2 * index]) |
                                 (static_cast<unsigned char>(utf16[2 * index + 1]) << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    const char16_t unit = unitAt(i);
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
      const char16_t low = unitAt(i + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        engine::Utf8::Append(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half just used. When the pair does not match, `i` stays, so the second
        // unit is read again on its own.
        ++i;
        continue;
      }
    }
    // A lone surrogate is no character: Append writes U+FFFD for it.
    engine::Utf8::Append(out, unit);
  }
  if (utf16.size() % 2 != 0) engine::Utf8::Append(out, engine::Utf8::kReplacement);
  return out;
}

std::string TextEncoding::ToBase64(std::string_view bytes) {
  std::string out;
  // Each started group of three bytes takes four characters: 4 bytes need 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Three bytes form 24 bits, read out as four 6-bit indices: "Man" becomes "TWFu".
    const std::uint32_t chunk = (static_cast<unsigned char>(bytes[i]) << 16) |
                                (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                                static_cast<unsigned char>(bytes[i + 2]);
    out += kAlphabet[(chunk >> 18) & 0x3F];
    out += kAlphabet[(chunk >> 12) & 0x3F];
    out += kAlphabet[(chunk >> 6) & 0x3F];
    out += kAlphabet[chunk & 0x3F];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing bytes count as zero bits, and "=" stands for each absent one: "M" becomes "TQ=="
    // and "Ma" becomes "TWE=".
    std::uint32_t chunk = static_cast<unsigned char>(bytes[i]) << 16;
    if (rest == 2) chunk |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[(chunk >> 18) & 0x3F];
    out += kAlphabet[(chunk >> 12) & 0x3F];
    out += rest == 2 ? kAlphabet[(chunk >> 6) & 0x3F] : '=';
    out += '=';
  }
  return out;
}

std::string TextEncoding::FromBase64(std::string_view text) {
  // Line breaks go first, so that the length test and the search for the last group count only
  // real symbols.
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    if (c != '\t' && c != '\r' && c != '\n') symbols += c;
  }
  if (symbols.size() % 4 != 0) throw std::invalid_argument("Not a Base64 text: its length is not a multiple of four");
  std::string out;
  out.reserve(symbols.size() / 4 * 3);
  for (std::size_t i = 0; i < symbols.size(); i += 4) {
    const bool last = i + 4 == symbols.size();
    int padding = 0;
    std::uint32_t chunk = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = symbols[i + k];
      int value = 0;
      // Padding is accepted only in the last two places of the last group. Its value stays 0,
      // which keeps the other bits in position. Elsewhere "=" has no Base64 value and throws.
      if (c == '=' && last && k >= 2) {
        ++padding;
      } else {
        value = Base64Value(c);
        // A symbol after padding, as in "TQ=A", is refused as well.
        if (value < 0 || padding > 0) throw std::invalid_argument("Not a Base64 text: unexpected character");
      }
      chunk = (chunk << 6) | static_cast<std::uint32_t>(value);
    }
    out += static_cast<char>((chunk >> 16) & 0xFF);
    // Each padding sign drops one byte: "TQ==" has two, so only "M" is written.
    if (padding < 2) out += static_cast<char>((chunk >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(chunk & 0xFF);
  }
  return out;
}

std::string TextEncoding::EscapeBase64ForUrl(std::string_view base64) {
  std::string out;
  out.reserve(base64.size() + 8);
  for (char c : base64) {
    switch (c) {
      case '+':
        out += "%2B";
        break;
      case '/':
        out += "%2F";
        break;
      case '=':
        out += "%3D";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

std::string TextEncoding::UrlDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      // "%2B" gives 2 * 16 + 11 = 43, the "+" sign. Decoded bytes are not scanned again, so
      // "%252B" becomes "%2B" and no more.
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace Corvane::Core
