#pragma once

#include <functional>

#include "engine/math/Vector2.h"

namespace GameUI::Tools {

/// The first finger on the screen as the touch tracker saw it in the last frame: where it went down and where it is,
/// on the screen (pixels) and in the world (the tracker camera's plane), and how far it moved since the frame before.
struct TouchInput {
  enum class TouchPhase { Started = 0, Moved = 1, Ended = 2, NotActive = 3 };

  engine::Vector2 FirstWorldPosition;
  engine::Vector2 WorldPosition;
  engine::Vector2 FirstScreenPosition;
  engine::Vector2 ScreenPosition;
  engine::Vector2 DeltaScreenPosition;
  engine::Vector2 DeltaWorldPosition;
  TouchPhase Phase = TouchPhase::NotActive;
};

/// A handler of one touch record, given a copy.
using TouchEvent = std::function<void(TouchInput)>;

}  // namespace GameUI::Tools
