#pragma once

#include "engine/math/Vector2.h"

namespace engine {
enum class TouchPhase {
  Began,
  Moved,
  Stationary,
  Ended,
  Canceled,
};

/// One finger on the screen during the current frame.
struct Touch {
  int fingerId = 0;
  /// Screen position in pixels, origin at the bottom-left corner.
  Vector2 position;
  /// Movement since the previous frame, in pixels.
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};
}  // namespace engine
