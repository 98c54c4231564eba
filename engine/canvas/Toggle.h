#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class Graphic;

/// An on/off control. A click flips it; OnValueChanged is raised with the new value whenever the value changes
/// through SetIsOn or a click. The optional graphic (the check mark) is enabled exactly while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Toggle)

  bool IsOn() const { return isOn_; }
  void SetIsOn(bool value);
  /// Changes the value and its graphic without raising the event.
  void SetIsOnWithoutNotify(bool value);
  UiEvent<bool>& OnValueChanged() { return onValueChanged_; }
  Graphic* GetGraphic() const { return graphic_.Get(); }
  void SetGraphic(Graphic* graphic);

  void Describe(FieldVisitor& visitor) override;
  void OnFieldsLoaded() override { UpdateGraphic(); }
  void OnPointerClick(PointerEventData& eventData) override;
  void OnEnable() override { UpdateGraphic(); }

 private:
  void UpdateGraphic();

  bool isOn_ = true;
  ObjectRef<Graphic> graphic_;
  UiEvent<bool> onValueChanged_;
};

}  // namespace engine
