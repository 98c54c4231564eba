/*
 * Words the player's percentile as a sentence, from fixed English text or from a translated
 * template whose marks are filled in.
 */
#include "screens/finish/PercentSentence.h"

#include "race/records/RecordFormat.h"
#include "screens/panels/PanelTexts.h"
#include "screens/texts/MultiLanguageControl.h"

namespace GameUI {
namespace {

void ReplaceAll(std::string& text, char mark, const std::string& value) {
  // The search resumes after the inserted value, so a value containing the mark could not loop
  // forever.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, 1, value);
  }
}

}  // namespace

std::string PercentSentence(float percentile, float personal) {
  // A percentile of 30 becomes 70, the share beaten.
  const std::string beaten = RecordFormat::Optional(100.0f - percentile);
  const MultiLanguageControl* table = MultiLanguageControl::Instance();
  // A missing language table counts as English.
  if (!table || table->CurrentLanguage() == Languages::EN) return "Your Score is Better Than " + beaten + "% of Racers";
  std::string sentence = PanelText("percentSentence");
  ReplaceAll(sentence, '*', beaten);
  ReplaceAll(sentence, '#', RecordFormat::TwoDigits(personal));
  return sentence;
}

}  // namespace GameUI
