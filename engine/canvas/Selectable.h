#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Base of the controls: an interactable flag that enclosing canvas groups can override, and selection by press.
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool value) { interactable_ = value; }
  /// Its own flag and every enclosing canvas group allow interaction.
  bool IsInteractable() const;

  void Describe(FieldVisitor& visitor) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& /*eventData*/) override {}
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  Selectable() = default;

 private:
  bool interactable_ = true;
};

}  // namespace engine
