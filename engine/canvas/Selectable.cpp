/*
 * Makes a pressed control the selected object, provided it is active and interaction is allowed.
 */
#include "engine/canvas/Selectable.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/core/GameObject.h"

namespace engine {

// Worked out on every call, so a change in an enclosing group takes effect without notifying the
// control.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::StateOf(*GetGameObject()).interactable; }

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  CanvasSystem::Current().Events().SetSelectedGameObject(GetGameObject());
}

void Selectable::Describe(FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("interactable", interactable_);
}

}  // namespace engine
