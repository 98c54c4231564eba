#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

/// A run of visible characters that share one style. Indices count characters (code points) of the visible text.
struct RichTextRun {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool bold = false;
  /// The colour of the innermost open colour tag; empty means the widget's own colour.
  std::optional<Color> color;
  /// Index into RichText::Links(), or -1 outside any link.
  int link = -1;
};

/// A link region of the text: the characters between `<link="id">` and `</link>`.
struct RichTextLink {
  std::string id;
  std::size_t begin = 0;
  std::size_t end = 0;
};

/// Text with the markup subset the screens use: `<b>`, `<color=#RRGGBB>` (or `#RRGGBBAA`), `<link="id">` and their
/// closing tags, tag names in any case. Anything else that looks like a tag, and a tag with a malformed value, stays
/// in the text as written, so a typo shows on screen instead of eating characters.
class RichText {
 public:
  static RichText Parse(std::string_view markup);
  /// The text as it stands, with no markup interpreted.
  static RichText Plain(std::string_view text);

  /// The visible characters.
  const std::u32string& Characters() const { return characters_; }
  /// The visible text as UTF-8.
  std::string PlainText() const;
  /// Consecutive runs covering every visible character, in order.
  const std::vector<RichTextRun>& Runs() const { return runs_; }
  const std::vector<RichTextLink>& Links() const { return links_; }
  /// The run holding character `index`; null past the end.
  const RichTextRun* RunAt(std::size_t index) const;

  /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits in any case).
  static std::optional<Color> ParseHexColor(std::string_view value);

 private:
  void AppendCharacter(char32_t c, bool bold, const std::optional<Color>& color, int link);

  std::u32string characters_;
  std::vector<RichTextRun> runs_;
  std::vector<RichTextLink> links_;
};

}  // namespace engine
