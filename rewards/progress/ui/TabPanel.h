#pragma once

#include <functional>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "ui/lists/ElementSet.h"

namespace Corvane::ProgressTracker::UI {
/// One page of the progress window with the button that opens it. A shown page is opaque and takes touches, a hidden
/// one is transparent and lets them through; the button shows which page is selected by its colour.
class TabPanel : public engine::Behaviour {
  ENGINE_TYPE(TabPanel)

  using ClickHandler = std::function<void(TabPanel&)>;

  /// Keeps the colours, shows the open button only when `enable`, finds the page's canvas group and list, makes a
  /// click on the button call `onClick` with this tab, then hides the tab.
  void Init(ClickHandler onClick, bool enable, const engine::Color& selected, const engine::Color& unselected);
  void Show();
  void Hide();

  /// Whether the external offer-wall entry may show with this tab.
  bool ShowExternalOfferWallButton() const { return showExternalOfferWallButton; }
  /// The page's list, or null before `Init` or when the page has none.
  Utils::UI::ElementSet* List() const { return elementSet.Get(); }
  engine::Button* OpenButton() const { return openButton.Get(); }
  /// True while the page is the one shown.
  bool Shown() const { return shown; }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Colour(const engine::Color& color);

  bool showExternalOfferWallButton = true;
  engine::ObjectRef<Utils::UI::ElementSet> elementSet;
  engine::ObjectRef<engine::Button> openButton;
  engine::ObjectRef<engine::CanvasGroup> canvasGroup;
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Color unselectedColor{0.5f, 0.5f, 0.5f, 1};
  bool shown = false;
};
}  // namespace Corvane::ProgressTracker::UI
