#pragma once

#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

namespace engine {

/// A control that raises OnClick when clicked while active, enabled and interactable.
class Button final : public Selectable, public IPointerClickHandler {
  ENGINE_TYPE(Button)

  /// Persistent calls come from templates; AddListener / RemoveAllListeners work on the code-added list.
  UiEvent<>& OnClick() { return onClick_; }

  /// Clicks the button as a pointer would (nothing when it is not active and interactable).
  void Press();

  void Describe(FieldVisitor& visitor) override;
  void OnPointerClick(PointerEventData& eventData) override;

 private:
  UiEvent<> onClick_;
};

}  // namespace engine
