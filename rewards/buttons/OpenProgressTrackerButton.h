#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace ZentavoSDK::UI {
/// A scene button that opens the progress window. Once the framework has started its modules it hides itself for
/// good when there is no progress tracker or the platform-client gate is closed; a click opens the window only when
/// both are there.
class OpenProgressTrackerButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(OpenProgressTrackerButton)

  void OnEnable() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
};
}  // namespace ZentavoSDK::UI
