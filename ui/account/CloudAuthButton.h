#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace Corvane::Utils::UI {
/// A tap on its own area opens the account's rewards website (after the account module's confirmation).
class CloudAuthButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(CloudAuthButton)

 public:
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
}  // namespace Corvane::Utils::UI
