/*
 * Fills a text label with the translation of its key and refreshes it when the language changes.
 * Awake subscribes to the change and OnEnable translates, both after the core modules are
 * initialized, because the localization manager is looked up there.
 */
#include "ui/widgets/LocalizedText.h"

#include "core/app/App.h"
#include "core/interfaces/ILocalizationManager.h"
#include "engine/assets/FieldVisitor.h"

namespace Corvane::Windows {
void LocalizedText::Awake() {
  engine::ObjectRef<LocalizedText> self(this);
  Core::App<>::WaitForState(Core::AppState::CoreModulesInitialized, [self] {
    // The object may be destroyed while the wait is still running.
    if (self.Get() == nullptr) return;
    Core::IApp* app = Core::App<>::Core();
    Core::ILocalizationManager* localization = app != nullptr ? app->GetModule<Core::ILocalizationManager>() : nullptr;
    if (localization == nullptr) return;
    self->languageChanged = localization->OnLanguageChanged().SubscribeScoped([self] {
      if (self.Get() != nullptr) self->Translate();
    });
  });
}

void LocalizedText::OnEnable() {
  engine::ObjectRef<LocalizedText> self(this);
  Core::App<>::WaitForState(Core::AppState::CoreModulesInitialized, [self] {
    if (self.Get() != nullptr) self->Translate();
  });
}

void LocalizedText::Translate() {
  // A label assigned through the `text` field is kept; otherwise the object's own is looked up.
  if (text.Get() == nullptr) text = GetComponent<engine::Text>();
  Core::IApp* app = Core::App<>::Core();
  Core::ILocalizationManager* localization = app != nullptr ? app->GetModule<Core::ILocalizationManager>() : nullptr;
  // Without a label or a manager the present text stays as it is.
  if (text.Get() == nullptr || localization == nullptr) return;
  text->SetText(localization->GetText(key));
}

void LocalizedText::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("key", key);
  visitor.Field("text", text);
}
}  // namespace Corvane::Windows
