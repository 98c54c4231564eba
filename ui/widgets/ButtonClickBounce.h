#pragma once

#include "engine/canvas/Button.h"
#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "ui/widgets/BounceAnimation.h"

namespace Corvane::Windows {
/// Shrinks its object while pressed and bounces it back on release or exit, through the object's
/// `BounceAnimation` (added when missing). Does nothing while its object's button is not interactable.
class ButtonClickBounce : public engine::Behaviour,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
  ENGINE_TYPE(ButtonClickBounce)

 public:
  void Awake() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  BounceAnimation* Bounce() const { return bounce.Get(); }

 private:
  bool Blocked() const;

  engine::ObjectRef<BounceAnimation> bounce;
  engine::ObjectRef<engine::Button> button;
};
}  // namespace Corvane::Windows
