/*
 * Converts between language numbers, their names and locale texts. Names use one table whose
 * positions are the enum numbers, read in both directions. A locale is cut into a language part
 * and a rest, and the language part is looked up in a code table. Chinese is settled before that
 * lookup, because its rest decides the variant.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {
// The order must match the enumerators, since the enum number is the index: names[10] is
// "English". A list that is too short still compiles and leaves empty names at the end.
constexpr std::array<std::string_view, systemLanguageCount> names = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

struct LanguageCode {
  std::string_view code;
  SystemLanguage language;
};

// ISO 639-1 codes (and the old ones some systems still report) of every language above except Chinese,
// which also needs the region or script.
constexpr LanguageCode codes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"iw", SystemLanguage::Hebrew},
    {"hu", SystemLanguage::Hungarian},     {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"in", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},       {"lt", SystemLanguage::Lithuanian},
    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},     {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},
};

std::string Lower(std::string_view text) {
  std::string result(text);
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
  // hence the cast to unsigned char.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}
}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  const auto index = static_cast<int>(language);
  // An enum variable can hold a number cast from elsewhere, so the range is checked before
  // indexing: -1 and 43 both give "Unknown".
  if (index < 0 || index >= systemLanguageCount) return "Unknown";
  return names[static_cast<std::size_t>(index)];
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  // The index found is the enum number: "Czech" sits at 7 and becomes SystemLanguage::Czech.
  // "Unknown" is in the table too, so it gives a value, not nullopt.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<SystemLanguage>(i);
  return std::nullopt;
}

SystemLanguage SystemLanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier], or the BCP 47 form language[-script][-region].
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  // Compared before lower-casing, so only these spellings match; "C.UTF-8" matches as well, its
  // codeset being cut off already.
  if (base == "C" || base == "POSIX") return SystemLanguage::English;
  const std::size_t split = base.find_first_of("_-");
  const std::string language = Lower(base.substr(0, split));
  // Only the first separator splits: "pt_BR" gives "pt" and "br", "zh-Hant-TW" gives "zh" and
  // "hant-tw". Without a separator, split + 1 would wrap to 0 and copy the whole base, so that
  // case is handled apart.
  const std::string rest = split == std::string_view::npos ? std::string() : Lower(base.substr(split + 1));

  if (language == "zh") {
    if (rest.empty()) return SystemLanguage::Chinese;
    // The script may stand anywhere in the rest, but a region must be all of it: "hant-hk" matches
    // by script, "hk" by region, while "hans-hk" falls through to simplified.
    if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
      return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  for (const LanguageCode& entry : codes)
    if (entry.code == language) return entry.language;
  // An empty locale ends here too, as no entry has an empty code.
  return SystemLanguage::Unknown;
}
}  // namespace engine
