#pragma once

#include <map>

#include "engine/canvas/PointerEventData.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class GameObject;
class InputSystem;

/// Turns the frame's pointer input into UI events: down, up, click, enter, exit, begin-drag, drag and end-drag,
/// aimed with the raycaster, and keeps the selection. Fingers are processed when there are any, else the mouse's
/// primary button. A press selects the selectable it lands on (or clears the selection). Run once per frame by the
/// canvas system.
class EventSystem {
 public:
  /// Pixels a pressed pointer must move before it becomes a drag; a drag cancels the click.
  int pixelDragThreshold = 10;

  void Process();
  /// As Process, from an explicit input system.
  void Process(const InputSystem& input);

  GameObject* SelectedGameObject() const { return selected_.Get(); }
  /// Deselects the old object and selects the new one (either may be null).
  void SetSelectedGameObject(GameObject* object);

  /// True when the pointer (finger id, or -1 for the mouse) is over a UI object.
  bool IsPointerOverGameObject(int pointerId = -1) const;

 private:
  void ProcessPress(PointerEventData& data, GameObject* current, bool isTouch);
  void ProcessRelease(PointerEventData& data, GameObject* current, bool isTouch);
  void ProcessMove(PointerEventData& data, GameObject* current);
  void ProcessDrag(PointerEventData& data);
  void HandleExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void DeselectIfSelectionChanged(GameObject* current);

  std::map<int, PointerEventData> pointers_;
  ObjectRef<GameObject> selected_;
};

}  // namespace engine
