/*
 * Cuts delimited text into cells and keeps the texts in one map per language. A caller turns raw
 * text into rows with `FileLines` or `ResourceLines` and hands them to `Parse`, which reads the
 * header once and then files every later cell by its column. `Parse` adds to `dict` without
 * clearing it, so the sheet whose texts should win must be parsed first.
 */
#include "core/localization/LocalizationSheet.h"

#include <optional>

namespace Corvane::Core {
namespace {
constexpr std::string_view noBreakSpace = "\xC2\xA0";

// n delimiters give n + 1 cells: "a,,b" gives "a", "" and "b". An empty text gives one empty cell,
// so callers may read cell 0 unchecked.
std::vector<std::string> Split(std::string_view text, char delimiter) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(delimiter, start);
    if (end == std::string_view::npos) {
      cells.emplace_back(text.substr(start));
      return cells;
    }
    cells.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// Each two-byte no-break space shrinks to one space. The search resumes at the replaced spot,
// which cannot match again, so the loop ends.
std::string ReplaceNoBreakSpaces(std::string text) {
  for (std::size_t at = text.find(noBreakSpace); at != std::string::npos; at = text.find(noBreakSpace, at))
    text.replace(at, noBreakSpace.size(), " ");
  return text;
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// Returns a view into the caller's buffer, which must outlive it. Both loops test the two kinds of
// space on every pass, so mixed runs are removed too.
std::string_view LocalizationSheet::Trim(std::string_view text) {
  for (;;) {
    if (!text.empty() && IsAsciiSpace(text.front()))
      text.remove_prefix(1);
    else if (text.starts_with(noBreakSpace))
      text.remove_prefix(noBreakSpace.size());
    else
      break;
  }
  for (;;) {
    if (!text.empty() && IsAsciiSpace(text.back()))
      text.remove_suffix(1);
    else if (text.ends_with(noBreakSpace))
      text.remove_suffix(noBreakSpace.size());
    else
      break;
  }
  return text;
}

void LocalizationSheet::Parse(const std::vector<std::string>& rows, char delimiter, const ErrorLog& logError) {
  if (rows.empty()) {
    logError("Invalid google sheet!");
    return;
  }
  std::vector<std::string> header = Split(rows[0], delimiter);
  std::vector<std::optional<LanguageId>> columns(header.size());
  for (std::size_t c = 0; c < header.size(); ++c) {
    header[c] = ReplaceNoBreakSpaces(std::move(header[c]));
    if (c > 0) columns[c] = engine::SystemLanguageFromName(Trim(header[c]));
  }

  for (std::size_t r = 1; r < rows.size(); ++r) {
    const std::vector<std::string> cells = Split(rows[r], delimiter);
    if (cells.size() < 2) continue;
    const std::string key(Trim(cells[0]));
    for (std::size_t c = 1; c < cells.size(); ++c) {
      // A cell past the header's last column belongs to no language, like a column of notes.
      if (c >= columns.size() || !columns[c]) {
        logError("Cannot parse language " + (c < header.size() ? header[c] : std::string()));
        continue;
      }
      auto& table = dict[*columns[c]];
      // Emptiness is judged on the untrimmed cell, so a single space counts as a text and blocks
      // later ones.
      if (!cells[c].empty() && table.find(key) == table.end()) table.emplace(key, cells[c]);
    }
  }
}

bool LocalizationSheet::NamesAnyLanguage(std::string_view headerRow, char delimiter) {
  const std::vector<std::string> header = Split(headerRow, delimiter);
  for (std::size_t c = 1; c < header.size(); ++c) {
    // The temporary string that `Trim` views lives until the end of this full expression, so the
    // name lookup still reads valid memory.
    if (engine::SystemLanguageFromName(Trim(ReplaceNoBreakSpaces(header[c])))) return true;
  }
  return false;
}

bool LocalizationSheet::HasLanguage(LanguageId language) const { return dict.find(language) != dict.end(); }

// The pointer leads into a map node, which later parses neither move nor overwrite.
const std::string* LocalizationSheet::Find(LanguageId language, std::string_view key) const {
  const auto table = dict.find(language);
  if (table == dict.end()) return nullptr;
  const auto text = table->second.find(key);
  return text == table->second.end() ? nullptr : &text->second;
}

std::vector<std::string> LocalizationSheet::FileLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\n\nb\n" gives "a", "" and "b": after the last line feed `start` equals the size, which
  // ends the loop without another row.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<std::string> LocalizationSheet::ResourceLines(std::string_view text) { return Split(text, '\n'); }
}  // namespace Corvane::Core
