/*
 * Switches between on and off when clicked, and shows the state by enabling or disabling a linked
 * graphic. State changes pass through SetIsOnWithoutNotify; SetIsOn adds the event.
 */
#include "engine/canvas/Toggle.h"

#include "engine/assets/FieldVisitor.h"

#include "engine/canvas/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  // State and graphic are updated first, so listeners see the finished change.
  SetIsOnWithoutNotify(value);
  onValueChanged_.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  UpdateGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  graphic_ = graphic;
  // Brings a newly linked graphic into line with the current state at once.
  UpdateGraphic();
}

void Toggle::UpdateGraphic() {
  if (Graphic* graphic = graphic_.Get()) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Describe(FieldVisitor& visitor) {
  Selectable::Describe(visitor);
  visitor.Field("isOn", isOn_);
  visitor.Field("graphic", graphic_);
  visitor.Field("onValueChanged", onValueChanged_.PersistentCalls());
}

}  // namespace engine
