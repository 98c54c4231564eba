#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"

namespace Corvane::Windows {
/// A click area that closes the window it is part of: a tap hides the nearest window among its object and the
/// object's parents, through that window's `Hide`, with or without a close button.
class WindowCover : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(WindowCover)

  void OnPointerClick(engine::PointerEventData& eventData) override;
};
}  // namespace Corvane::Windows
