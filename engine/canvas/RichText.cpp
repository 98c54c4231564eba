/*
 * Splits markup into visible characters, runs of equal style and link regions. Parse scans from
 * one '<' to the next and keeps the open styles in a bold counter and two stacks, one for colours
 * and one for links; a tag changes that state, and literal text is appended with the state at that
 * moment. Tags of different kinds may therefore overlap without nesting properly. AppendCharacter
 * builds the runs, and RunAt relies on their being contiguous and ordered.
 */
#include "engine/canvas/RichText.h"

#include <algorithm>
#include <cctype>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  // The unsigned parameter matters: bytes of non-ASCII text can be negative as char, which
  // std::tolower does not accept.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// A tag's value without surrounding double quotes; empty optional when the quotes do not pair.
std::optional<std::string_view> Unquote(std::string_view value) {
  if (!value.empty() && value.front() == '"') {
    // The size check stops a single quote character from serving as both the opening and the
    // closing one.
    if (value.size() < 2 || value.back() != '"') return std::nullopt;
    return value.substr(1, value.size() - 2);
  }
  if (value.find('"') != std::string_view::npos) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Color> RichText::ParseHexColor(std::string_view value) {
  if (value.size() != 7 && value.size() != 9) return std::nullopt;
  if (value[0] != '#') return std::nullopt;
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Seven characters fill three channels and leave alpha at 1; nine fill all four. "#FF8000" gives
  // 1, 128/255 (about 0.5) and 0.
  for (std::size_t i = 0; i * 2 + 1 < value.size(); ++i) {
    const int high = HexDigit(value[1 + i * 2]);
    const int low = HexDigit(value[2 + i * 2]);
    if (high < 0 || low < 0) return std::nullopt;
    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
  }
  return Color(channels[0], channels[1], channels[2], channels[3]);
}

RichText RichText::Plain(std::string_view text) {
  RichText result;
  // Every character has the same style, so the text becomes a single run, or none when it is
  // empty.
  for (char32_t c : Utf8::Decode(text)) result.AppendCharacter(c, false, std::nullopt, -1);
  return result;
}

RichText RichText::Parse(std::string_view markup) {
  RichText result;
  int boldDepth = 0;
  std::vector<Color> colors;
  std::vector<int> openLinks;

  auto appendLiteral = [&](std::string_view bytes) {
    const std::optional<Color> color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    const int link = openLinks.empty() ? -1 : openLinks.back();
    for (char32_t c : Utf8::Decode(bytes)) result.AppendCharacter(c, boldDepth > 0, color, link);
  };

  // Applies one tag body (between < and >); false when it is not a tag of the subset.
  auto applyTag = [&](std::string_view body) -> bool {
    // Splits at the first '=', so a link id may itself contain that character. A known name in the
    // wrong form, such as "b=1" or a bare "color", is refused and stays visible.
    const std::size_t equals = body.find('=');
    const std::string name = Lower(body.substr(0, equals));
    const std::string_view rawValue = equals == std::string_view::npos ? std::string_view() : body.substr(equals + 1);
    if (equals == std::string_view::npos) {
      if (name == "b") {
        ++boldDepth;
        return true;
      }
      if (name == "/b") {
        // A closing tag with nothing to close is still swallowed, and the depth never drops below
        // zero, so a stray one cannot cancel a later opening tag.
        if (boldDepth > 0) --boldDepth;
        return true;
      }
      if (name == "/color") {
        if (!colors.empty()) colors.pop_back();
        return true;
      }
      if (name == "/link") {
        if (!openLinks.empty()) {
          result.links_[static_cast<std::size_t>(openLinks.back())].end = result.characters_.size();
          openLinks.pop_back();
        }
        return true;
      }
      return false;
    }
    const std::optional<std::string_view> value = Unquote(rawValue);
    if (!value) return false;
    if (name == "color") {
      const std::optional<Color> color = ParseHexColor(*value);
      if (!color) return false;
      colors.push_back(*color);
      return true;
    }
    if (name == "link") {
      // The region starts out empty at the current character count; its end is set by the closing
      // tag or at the end of the text. The stack holds indices because links_ may reallocate as it
      // grows.
      result.links_.push_back({std::string(*value), result.characters_.size(), result.characters_.size()});
      openLinks.push_back(static_cast<int>(result.links_.size() - 1));
      return true;
    }
    return false;
  };

  std::size_t offset = 0;
  while (offset < markup.size()) {
    const std::size_t open = markup.find('<', offset);
    if (open == std::string_view::npos) {
      appendLiteral(markup.substr(offset));
      break;
    }
    appendLiteral(markup.substr(offset, open - offset));
    const std::size_t close = markup.find('>', open + 1);
    const std::size_t nextOpen = markup.find('<', open + 1);
    // In "1 < 2 <b>x</b>" the second '<' comes before any '>', so the first is literal. Scanning
    // resumes just after it, and the real tag is still recognised.
    if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
      appendLiteral("<");  // a lone '<' is a character
      offset = open + 1;
      continue;
    }
    // A refused tag goes in with its brackets and takes the style in force around it.
    if (!applyTag(markup.substr(open + 1, close - open - 1))) appendLiteral(markup.substr(open, close - open + 1));
    offset = close + 1;
  }
  // A link left open runs to the end of the text.
  for (int link : openLinks) result.links_[static_cast<std::size_t>(link)].end = result.characters_.size();
  return result;
}

void RichText::AppendCharacter(char32_t c, bool bold, const std::optional<Color>& color, int link) {
  const std::size_t index = characters_.size();
  characters_.push_back(c);
  if (!runs_.empty()) {
    RichTextRun& last = runs_.back();
    // Extends the last run while the style stays equal, so tags that change nothing do not split
    // it. Two links with the same id have different indices and keep separate runs.
    if (last.bold == bold && last.color == color && last.link == link) {
      last.end = index + 1;
      return;
    }
  }
  runs_.push_back({index, index + 1, bold, color, link});
}

std::string RichText::PlainText() const { return Utf8::Encode(characters_); }

const RichTextRun* RichText::RunAt(std::size_t index) const {
  // Finds the first run that ends after the index. With runs 0 to 3 and 3 to 5 (ends excluded),
  // index 3 gives the second run and index 5 gives null.
  auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                             [](std::size_t i, const RichTextRun& run) { return i < run.end; });
  return it == runs_.end() ? nullptr : &*it;
}

}  // namespace engine
