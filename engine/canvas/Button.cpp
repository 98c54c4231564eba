/*
 * Pointer clicks and calls from code both go through Press, which ignores them unless the button
 * is active and interactable.
 */
#include "engine/canvas/Button.h"

#include "engine/assets/FieldVisitor.h"

namespace engine {

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*eventData*/) { Press(); }

void Button::Describe(FieldVisitor& visitor) {
  Selectable::Describe(visitor);
  visitor.Field("onClick", onClick_.PersistentCalls());
}

}  // namespace engine
