/*
 * Shows and hides the bar by enabling its canvas. Init must run first, since it finds the canvas;
 * before that SetIsShown only records the flag.
 */
#include "ui/windows/TopBar.h"

#include "core/app/App.h"
#include "engine/core/GameObject.h"

namespace Corvane::Windows {
void TopBar::Init() {
  canvas = GetComponent<engine::Canvas>();
  rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
  Core::App<>::InitPromise()->Done([self = engine::ObjectRef<TopBar>(this)] {
    if (TopBar* bar = self.Get()) bar->OnInit();
  });
}

void TopBar::SetIsShown(bool value) {
  // Stored before the virtual call, so overrides of Show and Hide already read the new state.
  shown = value;
  if (value) {
    Show();
  } else {
    Hide();
  }
}

void TopBar::Hide() {
  if (engine::Canvas* own = canvas.Get()) own->SetEnabled(false);
}

void TopBar::Show() {
  if (engine::Canvas* own = canvas.Get()) own->SetEnabled(true);
}
}  // namespace Corvane::Windows
