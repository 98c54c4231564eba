#pragma once

#include "core/links/SpriteLink.h"
#include "core/localization/LanguageId.h"
#include "core/modules/ModuleConfig.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::Core {
/// The sheet's cell delimiter.
enum class Extention : std::int32_t {
  /// Tab.
  TSV = 0,
  /// Comma.
  CSV = 1,
};

/// The localisation module's settings.
class LocalizationConfig : public ModuleConfig {
 public:
  /// A language offered to the player, with its icon.
  struct Language {
    LanguageId language = LanguageId::English;
    SpriteLink icon;

    ENGINE_RECORD(Language, language, icon)
  };

  /// Address of the published sheet; empty switches the module off.
  std::string publishedGoogleSheetUrl;
  /// Tried when the current language has no text for a key.
  LanguageId fallbackLanguage = LanguageId::English;
  Extention extention = Extention::TSV;
  /// The languages offered to the player, in order.
  std::vector<Language> availableLanguages;
  /// Forces English whatever is asked.
  bool allowEnglishOnly = false;

  ENGINE_RECORD_DERIVED(LocalizationConfig, ModuleConfig, publishedGoogleSheetUrl, fallbackLanguage, extention,
                        availableLanguages, allowEnglishOnly)

  char Delimiter() const { return extention == Extention::CSV ? ',' : '\t'; }
};
}  // namespace Corvane::Core
