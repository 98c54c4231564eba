#pragma once

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementFor.h"
#include "ui/widgets/ITab.h"

namespace Corvane::Utils::UI {
/// One tab's button: its caption and icon, and the two looks of a selected and an unselected button. Taps are
/// handled by the toolbar that lays the buttons out.
class ToolbarButton : public ElementFor<const ITab*> {
  ENGINE_TYPE(ToolbarButton)

  /// Shows exactly one of the two looks.
  void SetSelected(bool selected);
  bool Selected() const { return selected; }

  /// For lists built in code.
  void Bind(engine::Text* caption, engine::Image* image, engine::GameObject* selectedLook,
            engine::GameObject* unselectedLook) {
    nameText = caption;
    icon = image;
    selectedState = selectedLook;
    unSelectedState = unselectedLook;
  }

  void Describe(engine::FieldVisitor& visitor) override;

 protected:
  /// Shows the tab's caption and, when the button has an icon, its icon. The look stays as it was.
  void OnSetUp(const ITab* const& tab) override;
  void OnClicked() override {}

 private:
  engine::ObjectRef<engine::Text> nameText;
  engine::ObjectRef<engine::Image> icon;
  engine::ObjectRef<engine::GameObject> selectedState;
  engine::ObjectRef<engine::GameObject> unSelectedState;
  bool selected = false;
};
}  // namespace Corvane::Utils::UI
