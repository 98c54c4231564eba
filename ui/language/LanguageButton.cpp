/*
 * Copies a LanguageView into the row's widgets, skipping those that are not assigned.
 */
#include "ui/language/LanguageButton.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/platform/SystemLanguage.h"

#include <string>

namespace Corvane::Windows {
void LanguageButton::OnSetUp(const LanguageView& view) {
  // The image draws what the sprite holds and never changes it.
  if (icon.Get() != nullptr) icon->SetSprite(std::const_pointer_cast<engine::Sprite>(view.Icon));
  if (languageName.Get() != nullptr) languageName->SetText(std::string(engine::SystemLanguageName(view.Language)));
  // Rows are reused on every rebuild, so the frame is switched off as well as on; otherwise the
  // previous current language would stay framed.
  if (selectionFrame.Get() != nullptr) selectionFrame->SetActive(view.IsCurrentLanguage);
}

void LanguageButton::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("icon", icon);
  visitor.Field("languageName", languageName);
  visitor.Field("selectionFrame", selectionFrame);
}
}  // namespace Corvane::Windows
