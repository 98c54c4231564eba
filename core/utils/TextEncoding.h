#pragma once

#include <string>
#include <string_view>

namespace Corvane::Core {
/// Byte-level text conversions used by the link encryption. Texts are UTF-8 in std::string; malformed input is
/// read with U+FFFD in place of each bad sequence.
class TextEncoding {
 public:
  static std::string Utf8ToUtf16LE(std::string_view utf8);
  /// An odd last byte and unpaired surrogates read as U+FFFD.
  static std::string Utf16LEToUtf8(std::string_view utf16);

  /// Standard alphabet, with padding.
  static std::string ToBase64(std::string_view bytes);
  /// Standard alphabet; tabs and line breaks are skipped, padding is required. Throws std::invalid_argument for
  /// anything else.
  static std::string FromBase64(std::string_view text);

  /// "+", "/" and "=" written as "%2B", "%2F" and "%3D"; every other character of a Base64 text stays.
  static std::string EscapeBase64ForUrl(std::string_view base64);
  /// "%XX" becomes the byte XX and "+" a space; anything else, a malformed "%" included, stays as it is.
  static std::string UrlDecode(std::string_view text);
};
}  // namespace Corvane::Core
