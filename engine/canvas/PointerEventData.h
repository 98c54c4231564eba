#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Vector2.h"

namespace engine {

/// One pointer (a finger, or the mouse as id -1) as the event system tracks it across frames. Positions are screen
/// pixels, origin bottom-left.
struct PointerEventData {
  int pointerId = -1;
  Vector2 position;
  /// Movement since the previous frame.
  Vector2 delta;
  Vector2 pressPosition;
  /// The object under the pointer at this event (the hit graphic's object), or null.
  ObjectRef<GameObject> pointerCurrentRaycast;
  /// The object the pointer is over, for enter and exit.
  ObjectRef<GameObject> pointerEnter;
  /// The object that took the press (down handler, else click handler), and the object that was hit.
  ObjectRef<GameObject> pointerPress;
  ObjectRef<GameObject> rawPointerPress;
  /// The drag handler found at the press.
  ObjectRef<GameObject> pointerDrag;
  /// Still a click: released over the pressed object and not turned into a drag.
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
  /// Objects that got an enter and no exit yet, from the hovered object upward.
  std::vector<ObjectRef<GameObject>> hovered;
};

}  // namespace engine
