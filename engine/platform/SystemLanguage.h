#pragma once

#include <optional>
#include <string_view>

namespace engine {
/// The languages a device can report. The numbers are stable: stored choices and text tables keep them.
enum class SystemLanguage {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Romanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

/// Number of SystemLanguage values (0 .. systemLanguageCount - 1).
inline constexpr int systemLanguageCount = 43;

/// The enumerator's name, e.g. "ChineseSimplified"; "Unknown" for a number outside the enumeration.
std::string_view SystemLanguageName(SystemLanguage language);
/// The language whose name is exactly the text (letter case included); none otherwise.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);
/// The language of a POSIX locale name such as "pt_BR.UTF-8" or "zh_TW"; Unknown when not recognised.
/// "C" and "POSIX" read as English.
SystemLanguage SystemLanguageFromLocale(std::string_view locale);
}  // namespace engine
