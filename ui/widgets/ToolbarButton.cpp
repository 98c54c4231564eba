/*
 * Fills a button from its tab and switches between its two looks. Content and selection are
 * independent: OnSetUp never touches the look, and each referenced object is optional.
 */
#include "ui/widgets/ToolbarButton.h"

#include "engine/assets/FieldVisitor.h"

namespace Corvane::Utils::UI {
void ToolbarButton::SetSelected(bool value) {
  selected = value;
  if (engine::GameObject* look = selectedState.Get()) look->SetActive(value);
  if (engine::GameObject* look = unSelectedState.Get()) look->SetActive(!value);
}

void ToolbarButton::OnSetUp(const ITab* const& tab) {
  // A null tab leaves the previous caption and icon in place.
  if (tab == nullptr) return;
  if (engine::Text* caption = nameText.Get()) caption->SetText(tab->Name());
  if (engine::Image* image = icon.Get()) image->SetSprite(tab->Icon());
}

void ToolbarButton::Describe(engine::FieldVisitor& visitor) {
  ElementFor::Describe(visitor);
  visitor.Field("nameText", nameText);
  visitor.Field("icon", icon);
  visitor.Field("selectedState", selectedState);
  visitor.Field("unSelectedState", unSelectedState);
}
}  // namespace Corvane::Utils::UI
