// The localisation sheet on any text, split as a downloaded file and as a text resource. The first byte picks the
// delimiter. Every text found must be one the sheet held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/localization/LocalizationSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char delimiters[] = {',', '\t', ';', '|'};
  const char delimiter = delimiters[data[0] % sizeof delimiters];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  using Corvane::Core::LocalizationSheet;
  std::size_t errors = 0;
  for (const auto& rows : {LocalizationSheet::FileLines(text), LocalizationSheet::ResourceLines(text)}) {
    LocalizationSheet sheet;
    sheet.Parse(rows, delimiter, [&](const std::string&) { ++errors; });
    if (!rows.empty()) LocalizationSheet::NamesAnyLanguage(rows.front(), delimiter);
    for (std::size_t i = 1; i < rows.size(); ++i) {
      const std::string_view row = rows[i];
      const std::string_view key = LocalizationSheet::Trim(row.substr(0, row.find(delimiter)));
      for (int language = 0; language < 64; ++language) {
        const std::string* found = sheet.Find(static_cast<Corvane::Core::LanguageId>(language), key);
        if (found && text.find(*found) == std::string_view::npos) std::abort();
      }
    }
  }
  return 0;
}
