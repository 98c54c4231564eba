/*
 * Fills one row of a save's value list from a pair of strings: the first goes through localisation
 * as a key, the second is shown exactly as it comes.
 */
#include "ui/account/CloudSaveValueDescription.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Utils::UI {
void CloudSaveValueDescription::OnSetUp(const std::pair<std::string, std::string>& value) {
  Windows::LocalizedTexts::Set(nameText.Get(), value.first);
  if (valueText.Get() != nullptr) valueText->SetText(value.second);
}

void CloudSaveValueDescription::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("nameText", nameText);
  visitor.Field("valueText", valueText);
}
}  // namespace Corvane::Utils::UI
