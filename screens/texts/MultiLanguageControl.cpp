/*
 * Loads one language's texts from an XML table into a process-wide map and writes them, with a
 * fitting font, to the scene's labels. `Awake` claims the single instance; `Start` then sets the
 * language, which parses the table, fills the map, writes the labels and raises the event, and
 * picks the font last. `GetText` reads the same map. Font changes go through
 * `GetEquivalentFontMaterial`, which carries a label's visual role from one font record to
 * another.
 */
#include "screens/texts/MultiLanguageControl.h"

#include <array>
#include <exception>

#include "engine/assets/AssetError.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/XmlDocument.h"
#include "engine/canvas/WorldText.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/bridges/Bridge.h"

namespace {

using Label = engine::ObjectRef<engine::Text> MultiLanguageControl::*;

/// A fixed label of the scene and the key of its text.
struct StaticLabel {
  Label label;
  // The member's own name, under which `Describe` exposes the label. It is separate from `key`,
  // which several labels may share.
  const char* field;
  const char* key;
  // Added after the looked-up text, outside the table: the loading label shows the "loading" text
  // followed by "...".
  const char* suffix = "";
};

// Builds the member pointer and the field name from the same token, so the two cannot drift apart.
#define LABEL(field, key) \
  StaticLabel { &MultiLanguageControl::field, #field, key }

// Drives both `Describe` and `SetStaticLabelTexts`: a label absent here is neither exposed nor
// written. The array's size is deduced, so adding a label takes one line. The entry with a suffix
// is spelled out because the macro takes none.
const std::array staticLabels = {
    LABEL(tapToStartText, "tapToStart"),
    LABEL(newMapUnlockedText, "newMapUnlocked"),
    LABEL(bonusTipText, "collectCoins"),
    LABEL(earnedBonusTitle, "youEarned"),
    LABEL(bonusRaceAgainText, "playAgain"),
    LABEL(recordFinishPlayAgainText, "playAgain"),
    LABEL(bonusNextRaceText, "nextRace"),
    LABEL(rateUsTitle, "rateUs"),
    LABEL(dontRateButtonText, "dontRate"),
    LABEL(rateButtonText, "rate"),
    LABEL(leaderboardText, "leaderboard"),
    LABEL(tryAgainWithVideoText, "raceAgain"),
    LABEL(tryAgainText, "raceAgain"),
    LABEL(seasonCompletedText, "seasonCompleted"),
    LABEL(nextRaceText, "nextGame"),
    LABEL(returnToMainMenuText, "exit"),
    LABEL(waitingForOthersText, "waitingOthers"),
    LABEL(doubleRewardTitleText, "doubleReward"),
    LABEL(finalLapTextUnderlay, "finalLap"),
    LABEL(finalLapText, "finalLap"),
    StaticLabel{&MultiLanguageControl::loadingBonusText, "loadingBonusText", "loading", "..."},
    LABEL(loadingBonusTitleUnderlay, "bonus"),
    LABEL(loadingBonusTitle, "bonus"),
    LABEL(bonusFinishTitleUnderlay, "bonus"),
    LABEL(bonusFinishTitle, "bonus"),
    LABEL(mainMenuBonusTextUnderlay, "bonus"),
    LABEL(mainMenuBonusText, "bonus"),
    LABEL(loadingBonusLevelTextUnderlay, "level"),
    LABEL(loadingBonusLevelText, "level"),
    LABEL(bonusFinishLevelTextUnderlay, "level"),
    LABEL(bonusFinishLevelText, "level"),
    LABEL(mainMenuBonusLevelTextUnderlay, "level"),
    LABEL(mainMenuBonusLevelText, "level"),
    LABEL(finishUiWorldRecordText, "worldRecord"),
    LABEL(selectedMapWorldRecordText, "worldRecord"),
    LABEL(recordFinishWorldRecordText, "worldRecord"),
    LABEL(finishUiPersonalRecordText, "personalRecord"),
    LABEL(selectedMapPersonalRecordText, "personalRecord"),
    LABEL(recordFinishPersonalRecordText, "personalRecord"),
    LABEL(selectedMapPercentileText, "percentile"),
    LABEL(recordFinishPercentileText, "percentile"),
    LABEL(selectedMapBreakRecordText, "breakRecord"),
    LABEL(recordFinishRaceTimeText, "finishTime"),
    LABEL(gamePlayLapText, "lap"),
    LABEL(passSeasonText, "passSeasonsTo"),
};

#undef LABEL

/// The element's name without its namespace prefix.
std::string_view LocalName(pugi::xml_node node) {
  // "x:TR" gives "TR". The result points into the document's own memory, so it must not outlive
  // the document.
  std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

/// Every character data below the node, in document order.
void AppendInnerText(pugi::xml_node node, std::string& out) {
  // Descends into nested elements, so "a<b>c</b>d" comes out as "acd"; comments add nothing.
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      AppendInnerText(child, out);
    }
  }
}

// Steps over comments and text between tags. With no element child the returned node is empty and
// tests false.
pugi::xml_node FirstElementChild(pugi::xml_node node) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) return child;
  }
  return {};
}

/// The looks of a record in the order a text's look is matched against them.
std::array<const std::shared_ptr<engine::FontMaterial>*, 7> RolesInMatchOrder(const TextMeshProFont& font) {
  // A position in this array stands for a role, and two records are compared by position, so the
  // order must be the same for both. A material used in two roles counts as the earlier one.
  return {&font.defaultFontMaterial,
          &font.blackOutlineFontMaterial,
          &font.transparentOutline,
          &font.titleFontMaterial,
          &font.titleUnderlayFontMaterial,
          &font.titleUnderlayBlueFontMaterial,
          &font.titleUnderlayBlackFontMaterial};
}

}  // namespace

engine::Event<>& MultiLanguageControl::OnLanguageChanged() {
  // Built on first call and kept for the whole process, so subscriptions are not tied to one
  // control's lifetime.
  static engine::Event<> event;
  return event;
}

std::unordered_map<std::string, std::string>& MultiLanguageControl::Texts() {
  static std::unordered_map<std::string, std::string> content;
  return content;
}

void MultiLanguageControl::ResetForTests() {
  Texts().clear();
  instance_ = nullptr;
}

void MultiLanguageControl::Awake() {
  // A second control destroys its own object and returns before the install, which leaves the
  // bridge with the first one.
  if (MultiLanguageControl* live = instance_.Get(); live != nullptr && live != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  Bridge<IMultiLanguageControl>::Install(this);
}

void MultiLanguageControl::Start() {
  if (instance_.Get() != this) return;
  SetCurrentLanguage(LanguageForSystemLanguage(engine::Application::SystemLanguage()));
  SetStaticLabelTexts();
  // Comes after the language is set, because the font record is chosen from `currentLanguage_`.
  UpdateCurrentFont();
}

void MultiLanguageControl::OnDestroy() {
  Bridge<IMultiLanguageControl>::Uninstall(this);
  // Guarded so that a surplus control being destroyed does not clear the live one.
  if (instance_.Get() == this) instance_ = nullptr;
}

void MultiLanguageControl::SetCurrentLanguage(Languages language) {
  // Set before the load, since `AddContent` uses it to choose which child element to read.
  currentLanguage_ = language;
  engine::PlayerPrefs::SetString("CurrentLang", LanguageName(language));
  CreateContent();
}

void MultiLanguageControl::ChangeLanguage(Languages language) {
  SetCurrentLanguage(language);
  SetStaticLabelTexts();
}

const std::unordered_map<std::string, std::string>& MultiLanguageControl::Content() {
  if (Texts().empty()) CreateContent();
  return Texts();
}

std::string MultiLanguageControl::GetText(const std::string& key) {
  const auto& content = Content();
  if (auto it = content.find(key); it != content.end() && !it->second.empty()) return it->second;
  return key + "[" + std::string(LanguageName(currentLanguage_)) + "] No Text defined";
}

bool MultiLanguageControl::CreateContent() {
  std::shared_ptr<engine::TextAsset> table = engine::Resources::Load<engine::TextAsset>(tableResource);
  if (!table) {
    engine::Log::Error("MultiLanguageControl: the text table '{}' is missing; the texts stay as they were",
                       tableResource);
    return false;
  }
  std::shared_ptr<engine::XmlDocument> document;
  try {
    document = engine::XmlDocument::Parse(table->Text(), tableResource);
  } catch (const engine::AssetError& error) {
    engine::Log::Error("MultiLanguageControl: the texts stay as they were: {}", error.what());
    return false;
  }
  const pugi::xml_node container = FirstElementChild(document->DocumentElement());
  if (!container) {
    engine::Log::Error("MultiLanguageControl: the text table '{}' has no entries; the texts stay as they were",
                       tableResource);
    return false;
  }
  // Cleared only once the table has parsed and its container is found, so each failure above keeps
  // the earlier texts. It also stops keys of the previous load from counting as duplicates.
  Texts().clear();
  AddContent(container);
  return true;
}

void MultiLanguageControl::AddContent(pugi::xml_node container) {
  auto& content = Texts();
  const std::string_view language = LanguageName(currentLanguage_);
  for (pugi::xml_node entry : container.children()) {
    if (entry.type() != pugi::node_element || LocalName(entry) != "TextKey") continue;
    const std::string key = entry.attribute("name").value();
    pugi::xml_node textElement;
    for (pugi::xml_node child : entry.children()) {
      if (child.type() == pugi::node_element && LocalName(child) == language) {
        textElement = child;
        break;
      }
    }
    // An entry without this language is left out of the map, so `GetText` answers with its own
    // fallback for that key.
    if (!textElement) continue;
    // A repeated key loses its text to a message that shows up on screen wherever the key is used.
    if (content.contains(key)) {
      content[key] = key + " has been found multiple times in the XML allowed only once!";
      continue;
    }
    std::string text;
    AppendInnerText(textElement, text);
    content[key] = text.empty() ? "No Text for " + key + " found" : std::move(text);
  }
  SetStaticLabelTexts();
  // Raised after the map and the fixed labels are filled, so a subscriber that asks for texts gets
  // the new ones.
  OnLanguageChanged().Raise();
}

void MultiLanguageControl::SetStaticLabelTexts() {
  for (const StaticLabel& entry : staticLabels) {
    engine::Text* label = (this->*entry.label).Get();
    if (label == nullptr) continue;
    label->SetText(GetText(entry.key) + entry.suffix);
  }
}

const TextMeshProFont* MultiLanguageControl::CurrentFont() const {
  // The index is -1 until a record is picked. The returned pointer goes into `allFonts` and is
  // invalid once that vector is resized.
  if (currentFont_ < 0 || currentFont_ >= static_cast<int>(allFonts.size())) return nullptr;
  return &allFonts[static_cast<std::size_t>(currentFont_)];
}

void MultiLanguageControl::UpdateCurrentFont() {
  // Only the four languages listed below look for their own record; TR or DE, for example, ends up
  // with the EN one.
  Languages wanted = Languages::EN;
  switch (currentLanguage_) {
    case Languages::RU:
    case Languages::ZH:
    case Languages::KO:
    case Languages::JA:
      wanted = currentLanguage_;
      break;
    default:
      break;
  }
  int found = -1;
  for (std::size_t i = 0; i < allFonts.size(); ++i) {
    if (allFonts[i].languageType == wanted) {
      found = static_cast<int>(i);
      break;
    }
  }
  // With no matching record the present font stays, and an unchanged one spares the pass over the
  // whole scene.
  if (found < 0 || found == currentFont_) return;
  // Stored first, because the scene pass reads the record back through `CurrentFont`.
  currentFont_ = found;
  ChangeFontForAllTextsInScene();
  SetStaticLabelTexts();
}

std::shared_ptr<engine::FontMaterial> MultiLanguageControl::GetEquivalentFontMaterial(
    const std::shared_ptr<engine::FontMaterial>& old, const TextMeshProFont& font) const {
  // Materials are matched by identity, not by content. If `old` is some record's
  // `titleFontMaterial`, position 3, the result is position 3 of `font`. The first matching record
  // wins, and a null `old` goes straight to the default look.
  if (old) {
    const auto wanted = RolesInMatchOrder(font);
    for (const TextMeshProFont& record : allFonts) {
      const auto roles = RolesInMatchOrder(record);
      for (std::size_t role = 0; role < roles.size(); ++role) {
        if (*roles[role] == old) return *wanted[role];
      }
    }
  }
  return font.defaultFontMaterial;
}

template <class Label>
void MultiLanguageControl::ChangeFont(Label& label, const TextMeshProFont& font) const {
  // A label already in this font keeps its material untouched, so repeated calls do no further
  // work.
  if (label.Font() == font.fontAsset) return;
  // Taken before the font is switched, so the role is found from the look the label had.
  const std::shared_ptr<engine::FontMaterial> old = label.Material();
  label.SetFont(font.fontAsset);
  label.SetMaterial(GetEquivalentFontMaterial(old, font));
}

void MultiLanguageControl::ChangeFontForAllTextsInScene() {
  const TextMeshProFont* font = CurrentFont();
  // Needs a picked font and a running engine to search; otherwise it does nothing.
  if (font == nullptr || !engine::Engine::HasCurrent()) return;
  const engine::Engine& engine = engine::Engine::Current();
  for (engine::Text* text : engine.FindObjectsOfType<engine::Text>(true)) ChangeFont(*text, *font);
  for (engine::WorldText* text : engine.FindObjectsOfType<engine::WorldText>(true)) ChangeFont(*text, *font);
}

void MultiLanguageControl::ChangeFontsForSelectedTextsInScene(const std::vector<engine::Text*>& texts) {
  const TextMeshProFont* font = CurrentFont();
  if (font == nullptr) return;
  for (engine::Text* text : texts) {
    // Null entries in the caller's list are allowed and skipped.
    if (text != nullptr) ChangeFont(*text, *font);
  }
}

void MultiLanguageControl::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("allFonts", allFonts);
  for (const StaticLabel& entry : staticLabels) visitor.Field(entry.field, this->*entry.label);
}
