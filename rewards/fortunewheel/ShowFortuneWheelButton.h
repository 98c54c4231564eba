#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Routine.h"

namespace ZentavoSDK::FortuneWheel {
/// A scene button that opens the fortune wheel and shows the time left until its next attempt: "..." while the
/// lotteries load, nothing when no cooldown runs, else the countdown once a second until it runs out.
class ShowFortuneWheelButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(ShowFortuneWheelButton)

 public:
  /// Opens the wheel; the countdown starts again when the wheel has closed.
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnEnable() override;

  /// Restarts the countdown; nothing without a cooldown text.
  void StartCooldown();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  engine::Routine CooldownRoutine();

  engine::ObjectRef<engine::Text> cooldownText;
};
}  // namespace ZentavoSDK::FortuneWheel
