/*
 * Passes pointer events on to the object's BounceAnimation, which Awake finds or adds. Up and exit
 * both ask for a release, and the animation ignores the one that comes without a press.
 */
#include "ui/widgets/ButtonClickBounce.h"

#include "engine/core/GameObject.h"

namespace Corvane::Windows {
void ButtonClickBounce::Awake() {
  button = GetComponent<engine::Button>();
  BounceAnimation* found = GetComponent<BounceAnimation>();
  bounce = found != nullptr ? found : GetGameObject()->AddComponent<BounceAnimation>();
}

// An object without a button is not blocked, so it still animates.
bool ButtonClickBounce::Blocked() const { return button.Get() != nullptr && !button->Interactable(); }

void ButtonClickBounce::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (!Blocked() && bounce.Get() != nullptr) bounce->Click();
}

void ButtonClickBounce::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  if (!Blocked() && bounce.Get() != nullptr) bounce->Release();
}

void ButtonClickBounce::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  if (!Blocked() && bounce.Get() != nullptr) bounce->Release();
}
}  // namespace Corvane::Windows
