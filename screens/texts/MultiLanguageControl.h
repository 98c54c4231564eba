#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/Event.h"
#include "race/bridges/IMultiLanguageControl.h"
#include "screens/texts/Languages.h"
#include "screens/texts/TextMeshProFont.h"

/// The game screens' texts and fonts. One per scene: it picks the language from the device's language when the scene
/// starts, loads that language's texts from the XML table "LangTexts" into a dictionary shared by the whole process,
/// writes the scene's fixed labels, and gives every text of the scene the font (and the look of the same role) of
/// the languages that need glyphs of their own. The screens ask it for texts through `GetText`.
///
/// The table: the document element holds, as its first element child, the container of "TextKey" entries; each
/// entry's attribute "name" is the key and its child element named after a language ("TR") holds the text.
class MultiLanguageControl final : public engine::Behaviour, public IMultiLanguageControl {
  ENGINE_TYPE(MultiLanguageControl)

 public:
  /// The resource path of the text table.
  static constexpr std::string_view tableResource = "LangTexts";

  /// The live control of the scene, or null.
  static MultiLanguageControl* Instance() { return instance_.Get(); }
  /// Raised after each load of the table.
  static engine::Event<>& OnLanguageChanged();
  /// Forgets the loaded texts and the instance.
  static void ResetForTests();

  /// The text of `key`; for a missing or empty one, key + "[" + the language's name + "] No Text defined". Loads the
  /// table first when nothing is loaded.
  std::string GetText(const std::string& key) override;

  Languages CurrentLanguage() const { return currentLanguage_; }
  /// Stores the language under "CurrentLang" and reloads the table.
  void SetCurrentLanguage(Languages language);
  /// The loaded texts by key; loads the table first when nothing is loaded.
  const std::unordered_map<std::string, std::string>& Content();

  /// Sets the language and rewrites the fixed labels.
  void ChangeLanguage(Languages language);
  /// Gives the listed texts the current font, each with the look of the role it had.
  void ChangeFontsForSelectedTextsInScene(const std::vector<engine::Text*>& texts);

  /// Loads the current language's texts. A table that is missing or not well-formed is logged and leaves the texts
  /// of the previous load in place (false).
  bool CreateContent();
  /// Writes the fixed labels from the loaded texts; labels that are not set are skipped.
  void SetStaticLabelTexts();
  /// Picks the font record of the current language (its own for RU, ZH, KO and JA, the EN one otherwise) and, when it
  /// changed, gives it to every text of the scene and rewrites the fixed labels.
  void UpdateCurrentFont();
  /// The font record in use; null before the first `UpdateCurrentFont` or when `allFonts` has none for the language.
  const TextMeshProFont* CurrentFont() const;
  /// The look of `font` in the role `old` has in any record of `allFonts`; `font`'s default look when none matches.
  std::shared_ptr<engine::FontMaterial> GetEquivalentFontMaterial(const std::shared_ptr<engine::FontMaterial>& old,
                                                                  const TextMeshProFont& font) const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Describe(engine::FieldVisitor& visitor) override;

  std::vector<TextMeshProFont> allFonts;

  engine::ObjectRef<engine::Text> tapToStartText;
  engine::ObjectRef<engine::Text> newMapUnlockedText;
  engine::ObjectRef<engine::Text> bonusTipText;
  engine::ObjectRef<engine::Text> earnedBonusTitle;
  engine::ObjectRef<engine::Text> bonusRaceAgainText;
  engine::ObjectRef<engine::Text> recordFinishPlayAgainText;
  engine::ObjectRef<engine::Text> bonusNextRaceText;
  engine::ObjectRef<engine::Text> rateUsTitle;
  engine::ObjectRef<engine::Text> dontRateButtonText;
  engine::ObjectRef<engine::Text> rateButtonText;
  engine::ObjectRef<engine::Text> leaderboardText;
  engine::ObjectRef<engine::Text> tryAgainWithVideoText;
  engine::ObjectRef<engine::Text> tryAgainText;
  engine::ObjectRef<engine::Text> seasonCompletedText;
  engine::ObjectRef<engine::Text> nextRaceText;
  engine::ObjectRef<engine::Text> returnToMainMenuText;
  engine::ObjectRef<engine::Text> waitingForOthersText;
  engine::ObjectRef<engine::Text> doubleRewardTitleText;
  engine::ObjectRef<engine::Text> finalLapTextUnderlay;
  engine::ObjectRef<engine::Text> finalLapText;
  engine::ObjectRef<engine::Text> loadingBonusText;
  engine::ObjectRef<engine::Text> loadingBonusTitleUnderlay;
  engine::ObjectRef<engine::Text> loadingBonusTitle;
  engine::ObjectRef<engine::Text> bonusFinishTitleUnderlay;
  engine::ObjectRef<engine::Text> bonusFinishTitle;
  engine::ObjectRef<engine::Text> mainMenuBonusTextUnderlay;
  engine::ObjectRef<engine::Text> mainMenuBonusText;
  engine::ObjectRef<engine::Text> loadingBonusLevelTextUnderlay;
  engine::ObjectRef<engine::Text> loadingBonusLevelText;
  engine::ObjectRef<engine::Text> bonusFinishLevelTextUnderlay;
  engine::ObjectRef<engine::Text> bonusFinishLevelText;
  engine::ObjectRef<engine::Text> mainMenuBonusLevelTextUnderlay;
  engine::ObjectRef<engine::Text> mainMenuBonusLevelText;
  engine::ObjectRef<engine::Text> finishUiWorldRecordText;
  engine::ObjectRef<engine::Text> selectedMapWorldRecordText;
  engine::ObjectRef<engine::Text> recordFinishWorldRecordText;
  engine::ObjectRef<engine::Text> finishUiPersonalRecordText;
  engine::ObjectRef<engine::Text> selectedMapPersonalRecordText;
  engine::ObjectRef<engine::Text> recordFinishPersonalRecordText;
  engine::ObjectRef<engine::Text> selectedMapPercentileText;
  engine::ObjectRef<engine::Text> recordFinishPercentileText;
  engine::ObjectRef<engine::Text> selectedMapBreakRecordText;
  engine::ObjectRef<engine::Text> recordFinishRaceTimeText;
  engine::ObjectRef<engine::Text> gamePlayLapText;
  engine::ObjectRef<engine::Text> passSeasonText;

 private:
  void AddContent(pugi::xml_node container);
  void ChangeFontForAllTextsInScene();
  template <class Label>
  void ChangeFont(Label& label, const TextMeshProFont& font) const;

  static std::unordered_map<std::string, std::string>& Texts();
  static inline engine::ObjectRef<MultiLanguageControl> instance_;

  Languages currentLanguage_ = Languages::EN;
  int currentFont_ = -1;
};
