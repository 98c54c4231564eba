/*
 * Builds one LanguageView per available language and binds them to pooled buttons; a tap sets the
 * module's language and runs the same rebuild, which moves the frame.
 */
#include "ui/language/LanguageSelectorWindow.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/language/LanguageButton.h"

namespace Corvane::Windows {
void LanguageSelectorWindow::OnStartShowing(Core::ILocalizationManager* const& /*local*/) { UpdateContnent(); }

void LanguageSelectorWindow::UpdateContnent() {
  languageViews.clear();
  Core::ILocalizationManager* local = Arguments();
  if (local == nullptr || languageButtonSet.Get() == nullptr) return;
  const Core::LanguageId current = local->CurrentLanguage();
  for (const Core::LanguageId language : local->GetAvailableLanguages()) {
    languageViews.push_back({language, local->GetLanguageIcon(language), language == current});
  }
  // The window's address is the handler key, so repeated rebuilds leave one click subscription on
  // each button.
  languageButtonSet->SetUp<LanguageButton, LanguageView>(
      languageViews, this, [this](Utils::UI::ElementFor<LanguageView>& button) { OnLanguageButtonClick(button); });
}

void LanguageSelectorWindow::OnLanguageButtonClick(Utils::UI::ElementFor<LanguageView>& button) {
  if (Arguments() == nullptr) return;
  // The tapped row's value is read before the rebuild, which binds the same pooled rows again.
  Arguments()->SetLanguage(button.Value().Language);
  UpdateContnent();
}

void LanguageSelectorWindow::Describe(engine::FieldVisitor& visitor) {
  WindowWithArgs::Describe(visitor);
  visitor.Field("languageButtonSet", languageButtonSet);
}
}  // namespace Corvane::Windows
