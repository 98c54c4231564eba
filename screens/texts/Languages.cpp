/*
 * Turns a language into its short text name through an array, and a device language into one of
 * the table's languages through a switch.
 */
#include "screens/texts/Languages.h"

#include <array>

namespace {

// Indexed by the enumeration's number, so the order must match `Languages`: PT is 6 and names[6]
// is "PT".
constexpr std::array<std::string_view, 11> names = {"EN", "TR", "RU", "ZH", "KO", "JA", "PT", "DE", "FR", "ES", "IT"};

}  // namespace

std::string_view LanguageName(Languages language) {
  // The unsigned cast turns a negative number into a huge one, so one upper-bound check covers
  // both ends; 11 gives an empty name.
  const auto index = static_cast<std::size_t>(language);
  return index < names.size() ? names[index] : std::string_view();
}

Languages LanguageForSystemLanguage(engine::SystemLanguage language) {
  using engine::SystemLanguage;
  switch (language) {
    case SystemLanguage::Turkish:
      return Languages::TR;
    case SystemLanguage::Russian:
      return Languages::RU;
    // The three Chinese variants share one set of texts.
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return Languages::ZH;
    case SystemLanguage::Korean:
      return Languages::KO;
    case SystemLanguage::Japanese:
      return Languages::JA;
    case SystemLanguage::Portuguese:
      return Languages::PT;
    case SystemLanguage::German:
      return Languages::DE;
    case SystemLanguage::French:
      return Languages::FR;
    case SystemLanguage::Spanish:
      return Languages::ES;
    case SystemLanguage::Italian:
      return Languages::IT;
    default:
      return Languages::EN;
  }
}
