#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"

namespace engine {

/// Colours as HTML-style hexadecimal text.
struct ColorUtility {
  /// "RRGGBB": each channel clamped to [0, 1], scaled to 0..255 with rounding, two upper-case hex digits.
  static std::string ToHtmlStringRGB(const Color& color);
  /// "RRGGBBAA", as ToHtmlStringRGB with alpha appended.
  static std::string ToHtmlStringRGBA(const Color& color);
  /// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hex digits in either case; a missing alpha is opaque)
  /// or one of the names red, cyan, blue, darkblue, lightblue, purple, yellow, lime, fuchsia, white, silver,
  /// grey, gray, black, orange, brown, maroon, green, olive, navy, teal, aqua, magenta (case-insensitive).
  /// Returns false and leaves `color` unchanged for anything else.
  static bool TryParseHtmlString(std::string_view text, Color& color);
};

}  // namespace engine
