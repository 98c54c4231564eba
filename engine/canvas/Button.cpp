#include "engine/canvas/Button.h"

namespace engine {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) { Press(); }

}  // namespace engine
