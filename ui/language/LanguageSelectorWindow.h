#pragma once

#include "core/interfaces/ILocalizationManager.h"
#include "engine/core/ObjectRef.h"
#include "ui/language/LanguageView.h"
#include "ui/lists/ElementFor.h"
#include "ui/lists/ElementSet.h"
#include "ui/windows/WindowWithArgs.h"

#include <vector>

namespace Corvane::Windows {
/// Lists the localisation module's languages as buttons, frames the current one, and switches the language on a
/// tap, staying open. Opened with the localisation module as its argument.
class LanguageSelectorWindow : public WindowWithArgs<Core::ILocalizationManager*> {
  ENGINE_TYPE(LanguageSelectorWindow)

 public:
  using WindowWithArgs::OnStartShowing;

  void OnStartShowing(Core::ILocalizationManager* const& local) override;
  /// Rebuilds the list from the module's languages.
  void UpdateContnent();
  void OnLanguageButtonClick(Utils::UI::ElementFor<LanguageView>& button);

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::ObjectRef<Utils::UI::ElementSet> languageButtonSet;
  std::vector<LanguageView> languageViews;
};
}  // namespace Corvane::Windows
