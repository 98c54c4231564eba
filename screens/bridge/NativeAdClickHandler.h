#pragma once

#include "engine/canvas/EventHandlers.h"
#include "engine/core/Behaviour.h"

/// A native advert's tap area: it takes the presses so that they reach nothing beneath it, and does nothing with them.
class NativeAdClickHandler : public engine::Behaviour, public engine::IPointerDownHandler {
  ENGINE_TYPE(NativeAdClickHandler)

  void OnPointerDown(engine::PointerEventData&) override {}
};
