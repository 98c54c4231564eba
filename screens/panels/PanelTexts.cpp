/*
 * Gives the panels their texts and language choice, with fallbacks that work before any text table
 * exists.
 */
#include "screens/panels/PanelTexts.h"

#include "race/bridges/Bridge.h"
#include "race/bridges/IMultiLanguageControl.h"
#include "screens/texts/MultiLanguageControl.h"

namespace GameUI {

std::string PanelText(const std::string& key) {
  IMultiLanguageControl* texts = Bridge<IMultiLanguageControl>::Get();
  return texts ? texts->GetText(key) : key;
}

bool PanelLanguageIsEnglish() {
  const MultiLanguageControl* texts = MultiLanguageControl::Instance();
  return !texts || texts->CurrentLanguage() == Languages::EN;
}

std::string ReplaceStars(std::string text, const std::string& value) {
  // The search resumes behind the inserted value, so a star inside it survives: "* out" with "A*B"
  // becomes "A*B out", and the scan goes on at position 3. Resuming at the same position would
  // loop forever on such a value.
  for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + value.size())) {
    text.replace(at, 1, value);
  }
  return text;
}

}  // namespace GameUI
