/*
 * Switches a page between shown and hidden by changing its canvas group and the tint of its open
 * button, leaving the page's object active. Init has to run first, as it finds the canvas group
 * and the list that the other methods rely on. A click only reports the tab to the handler; the
 * handler's owner decides when to call Show and Hide.
 */
#include "rewards/progress/ui/TabPanel.h"

#include <utility>

#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"

namespace Corvane::ProgressTracker::UI {
void TabPanel::Init(ClickHandler onClick, bool enable, const engine::Color& selected, const engine::Color& unselected) {
  selectedColor = selected;
  unselectedColor = unselected;
  if (openButton.Get() != nullptr) openButton->GetGameObject()->SetActive(enable);
  canvasGroup = GetComponent<engine::CanvasGroup>();
  elementSet = GetComponentInChildren<Utils::UI::ElementSet>(true);
  if (openButton.Get() != nullptr) {
    // Clears earlier listeners so that a repeated Init does not run the handler twice per click.
    // This also removes listeners added to the button elsewhere.
    openButton->OnClick().RemoveAllListeners();
    engine::ObjectRef<TabPanel> self(this);
    openButton->OnClick().AddListener([self, onClick = std::move(onClick)] {
      // Calling an empty std::function would throw, so a missing handler is skipped.
      if (self.Get() != nullptr && onClick) onClick(*self.Get());
    });
  }
  // Has to follow the canvas group lookup, or the page would keep its scene alpha.
  Hide();
}

void TabPanel::Show() {
  shown = true;
  Colour(selectedColor);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->SetAlpha(1);
    group->SetBlocksRaycasts(true);
    group->SetInteractable(true);
  }
}

void TabPanel::Hide() {
  shown = false;
  Colour(unselectedColor);
  if (engine::CanvasGroup* group = canvasGroup.Get()) {
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
  }
}

void TabPanel::Colour(const engine::Color& color) {
  if (openButton.Get() == nullptr) return;
  if (auto* image = openButton->GetComponent<engine::Image>()) image->SetColor(color);
}

void TabPanel::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("showExternalOfferWallButton", showExternalOfferWallButton);
  visitor.Field("openButton", openButton);
  visitor.Field("selectedColor", selectedColor);
  visitor.Field("unselectedColor", unselectedColor);
}
}  // namespace Corvane::ProgressTracker::UI
