/*
 * Shows and hides a row by switching its game object, and finds its layout rectangle.
 */
#include "ui/lists/Element.h"

#include "engine/core/GameObject.h"

namespace Corvane::Utils::UI {
void Element::Show() { GetGameObject()->SetActive(true); }

void Element::Hide() { GetGameObject()->SetActive(false); }

engine::RectTransform* Element::RectTransform() {
  // A failed cast leaves the reference null, so the next call tries again.
  if (rectTransform.Get() == nullptr) rectTransform = dynamic_cast<engine::RectTransform*>(GetTransform());
  return rectTransform.Get();
}
}  // namespace Corvane::Utils::UI
