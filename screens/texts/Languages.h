#pragma once

#include <string_view>

#include "engine/platform/SystemLanguage.h"

/// The languages of the game's text table. The names are the element names of the table ("TR") and what the
/// "CurrentLang" key stores.
enum class Languages { EN = 0, TR = 1, RU = 2, ZH = 3, KO = 4, JA = 5, PT = 6, DE = 7, FR = 8, ES = 9, IT = 10 };

/// Every language, in the order of the enumeration.
inline constexpr Languages allLanguages[] = {Languages::EN, Languages::TR, Languages::RU, Languages::ZH,
                                             Languages::KO, Languages::JA, Languages::PT, Languages::DE,
                                             Languages::FR, Languages::ES, Languages::IT};

/// The language's name ("EN"); empty for a number outside the enumeration.
std::string_view LanguageName(Languages language);

/// The table's language for the device's language; English for every language the table does not have.
Languages LanguageForSystemLanguage(engine::SystemLanguage language);
