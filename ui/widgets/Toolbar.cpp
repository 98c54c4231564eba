/*
 * Lays out tab buttons through an element set and keeps their marking in step with a published
 * index. A tap is turned back into a position by searching the active buttons, then takes the same
 * SetSelected path as a call from code.
 */
#include "ui/widgets/Toolbar.h"

#include "engine/assets/FieldVisitor.h"
#include "ui/widgets/ToolbarButton.h"

namespace Corvane::Utils::UI {
void Toolbar::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("tabsSet", tabsSet);
}

void Toolbar::SetUp(const std::vector<const ITab*>& tabs, int selectedIndex) {
  if (tabsSet.Get() == nullptr) tabsSet = GetComponent<ElementSet>();
  SetSelected(selectedIndex);
  if (ElementSet* set = tabsSet.Get())
    set->SetUp<ToolbarButton, const ITab*>(tabs, this,
                                           [this](ElementFor<const ITab*>& button) { OnTabClicked(button); });
}

void Toolbar::SetSelected(int index) {
  if (ElementSet* set = tabsSet.Get()) {
    int position = 0;
    for (ToolbarButton* button : set->GetActiveElements<ToolbarButton>()) {
      // Null entries are skipped but still counted, so positions here match those found in
      // OnTabClicked.
      if (button != nullptr) button->SetSelected(position == index);
      ++position;
    }
  }
  selectedTab.SetValue(index);
}

void Toolbar::OnTabClicked(ElementFor<const ITab*>& button) {
  ElementSet* set = tabsSet.Get();
  if (set == nullptr) return;
  int position = 0;
  for (ToolbarButton* shown : set->GetActiveElements<ToolbarButton>()) {
    // Compares identity, not tab content, so two buttons showing the same tab stay distinct.
    if (shown == &button) {
      SetSelected(position);
      return;
    }
    ++position;
  }
}
}  // namespace Corvane::Utils::UI
