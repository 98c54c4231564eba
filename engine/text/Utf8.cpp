/*
 * Converts between UTF-8 bytes and code points. Decode walks the text by the length Next reports,
 * and Encode joins what Append writes for each code point. Both directions turn surrogates and
 * values past U+10FFFF into kReplacement.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
}  // namespace

// `offset` must lie inside the text. The length stays 1 on every failure, so the bytes after a bad
// lead are read afresh: E2 82 41 gives two replacements, then "A".
char32_t Utf8::Next(std::string_view text, std::size_t offset, std::size_t& length) {
  length = 1;
  const auto lead = static_cast<unsigned char>(text[offset]);
  if (lead < 0x80) return lead;
  std::size_t needed = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    needed = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    needed = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    needed = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  if (offset + needed >= text.size()) return kReplacement;  // the sequence is cut off
  // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the euro sign.
  for (std::size_t i = 1; i <= needed; ++i) {
    const auto byte = static_cast<unsigned char>(text[offset + i]);
    if (!IsContinuation(byte)) return kReplacement;
    value = (value << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
  length = needed + 1;
  return value;
}

std::u32string Utf8::Decode(std::string_view text) {
  std::u32string out;
  // A code point uses at least one byte, so the byte count is an upper bound and the string does
  // not regrow.
  out.reserve(text.size());
  for (std::size_t offset = 0; offset < text.size();) {
    std::size_t length = 0;
    out.push_back(Next(text, offset, length));
    offset += length;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Utf8::Encode(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (char32_t c : codePoints) Append(out, c);
  return out;
}

}  // namespace engine
