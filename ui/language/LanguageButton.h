#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/language/LanguageView.h"
#include "ui/lists/ElementFor.h"

namespace Corvane::Windows {
/// A language selector row: the language's icon and name, framed when it is the current language.
class LanguageButton : public Utils::UI::ElementFor<LanguageView> {
  ENGINE_TYPE(LanguageButton)

 public:
  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  void OnSetUp(const LanguageView& view) override;
  /// The click reaches the window through the list's click callback.
  void OnClicked() override {}

 private:
  engine::ObjectRef<engine::Image> icon;
  engine::ObjectRef<engine::Text> languageName;
  engine::ObjectRef<engine::GameObject> selectionFrame;
};
}  // namespace Corvane::Windows
