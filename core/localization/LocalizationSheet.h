#pragma once

#include "core/localization/LanguageId.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::Core {
/// The text table of the localisation module: for each language, texts by key, filled from delimited sheets.
///
/// Sheet format: row 0 is the header, whose cells from 1 on name the language of their column (a `LanguageId` name,
/// exact case, spaces around it ignored, a no-break space counting as a space). Every later row is one key (cell 0,
/// trimmed) with its texts (untrimmed) in the header's languages. No quoting: a delimiter always splits. Rows with
/// fewer than 2 cells are skipped, empty cells add nothing, and the first text of a key and language wins, also
/// across several parses.
class LocalizationSheet {
 public:
  /// Where parse errors go (the module's error log).
  using ErrorLog = std::function<void(const std::string& message)>;

  /// Parses rows into the table. No rows: "Invalid google sheet!". A cell under a header cell that names no
  /// language, or past the last header cell, logs "Cannot parse language " + that header text (empty past the
  /// header) for every row that reaches it, and adds nothing.
  void Parse(const std::vector<std::string>& rows, char delimiter, const ErrorLog& logError);

  /// The language has a table (some key had a text in it).
  bool HasLanguage(LanguageId language) const;
  /// The text of `key` (already trimmed) in `language`, or null.
  const std::string* Find(LanguageId language, std::string_view key) const;

  /// The header row names at least one language (what makes a downloaded sheet worth keeping).
  static bool NamesAnyLanguage(std::string_view headerRow, char delimiter);

  /// Splits a file's text into rows at line feeds, dropping the carriage return of a CR LF and the empty row
  /// after a final line break.
  static std::vector<std::string> FileLines(std::string_view text);
  /// Splits a text resource into rows at line feeds only: a carriage return stays at the end of its row.
  static std::vector<std::string> ResourceLines(std::string_view text);
  /// Removes white space (ASCII and the no-break space) from both ends.
  static std::string_view Trim(std::string_view text);

 private:
  std::map<LanguageId, std::map<std::string, std::string, std::less<>>> dict;
};
}  // namespace Corvane::Core
