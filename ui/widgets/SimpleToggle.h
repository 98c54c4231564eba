#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace Corvane::Windows {
/// A two-state toggle: a click inverts the state and raises `OnValueChanged`; one of two objects shows the state.
class SimpleToggle : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(SimpleToggle)

 public:
  using ToggleEvent = engine::UiEvent<bool>;

  void Awake() override { SetGraphics(); }
  void OnPointerClick(engine::PointerEventData& eventData) override;

  /// Inverts the state, raises `OnValueChanged` with the new one, then draws it.
  void Toggle();
  /// Stores and draws the state without raising the event.
  void SetValue(bool value);
  /// The on-object is active exactly when on, the off-object exactly when off.
  void SetGraphics();

  bool IsOn() const { return isOn; }
  ToggleEvent& OnValueChanged() { return onValueChanged; }

  void SetStateObjects(engine::GameObject* onObject, engine::GameObject* offObject) {
    enabledStateObject = onObject;
    disabledStateObject = offObject;
  }

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  bool isOn = false;
  ToggleEvent onValueChanged;
  engine::ObjectRef<engine::GameObject> enabledStateObject;
  engine::ObjectRef<engine::GameObject> disabledStateObject;
};
}  // namespace Corvane::Windows
