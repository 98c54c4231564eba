/*
 * Keeps one boolean and mirrors it onto two optional objects; clicks go through Toggle, which
 * notifies, while SetValue changes the state silently.
 */
#include "ui/widgets/SimpleToggle.h"

#include "engine/assets/FieldVisitor.h"

namespace Corvane::Windows {
void SimpleToggle::OnPointerClick(engine::PointerEventData& /*eventData*/) { Toggle(); }

void SimpleToggle::Toggle() {
  isOn = !isOn;
  onValueChanged.Invoke(isOn);
  // Drawn after the listeners have run and read from isOn again, so a listener that calls SetValue
  // decides the final look.
  SetGraphics();
}

void SimpleToggle::SetValue(bool value) {
  isOn = value;
  SetGraphics();
}

void SimpleToggle::SetGraphics() {
  if (enabledStateObject.Get() != nullptr) enabledStateObject->SetActive(isOn);
  if (disabledStateObject.Get() != nullptr) disabledStateObject->SetActive(!isOn);
}

void SimpleToggle::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("isOn", isOn);
  visitor.Field("onValueChanged", onValueChanged.PersistentCalls());
  visitor.Field("enabledStateObject", enabledStateObject);
  visitor.Field("disabledStateObject", disabledStateObject);
}
}  // namespace Corvane::Windows
