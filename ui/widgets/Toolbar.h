#pragma once

#include "core/events/IStatefulEvent.h"
#include "core/events/StatefulEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "ui/lists/ElementSet.h"
#include "ui/widgets/ITab.h"

#include <vector>

namespace Corvane::Utils::UI {
template <class T>
class ElementFor;

/// A tab bar: one `ToolbarButton` per tab, one of them marked selected, and the selected index published as an
/// observable value (-1 until the first selection). The index is not range-checked. Main thread only.
class Toolbar : public engine::Behaviour {
  ENGINE_TYPE(Toolbar)

  /// Applies `selectedIndex` to the buttons of the previous lay-out, then lays out one button per tab. The first
  /// lay-out therefore marks no button: call `SetSelected` again afterwards.
  void SetUp(const std::vector<const ITab*>& tabs, int selectedIndex);
  /// Marks the shown button at `index` (none when there is no such button) and publishes `index`, also when it is
  /// unchanged.
  void SetSelected(int index);

  Core::IStatefulEvent<int>& SelectedTab() { return selectedTab; }

  void SetTabsSet(ElementSet* set) { tabsSet = set; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void OnTabClicked(ElementFor<const ITab*>& button);

  Core::StatefulEvent<int> selectedTab{-1};
  engine::ObjectRef<ElementSet> tabsSet;
};
}  // namespace Corvane::Utils::UI
