/*
 * Turns touches or the mouse into events on UI objects. Each pointer is raycast once per pass, and
 * press, release, hover and drag handling then share that hit, in that order. What must outlast a
 * frame, such as the press target, drag target and hovered objects, stays in the pointer's entry
 * in pointers_, keyed by finger id or -1 for the mouse. All pointers share a single selection.
 */
#include "engine/canvas/EventSystem.h"

#include <algorithm>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/ExecuteEvents.h"
#include "engine/canvas/UiRaycaster.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

bool IsAncestorOrSelf(Transform* ancestor, Transform* t) {
  for (; t; t = t->Parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

// Climbs from a and returns the first object that is b or an ancestor of b. Two buttons in one
// panel give the panel; null means an argument was null or the trees are separate.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->GetTransform(); t; t = t->Parent()) {
    if (IsAncestorOrSelf(t, b->GetTransform())) return t->GetGameObject();
  }
  return nullptr;
}

}  // namespace

void EventSystem::Process() { Process(Engine::Current().Input()); }

void EventSystem::Process(const InputSystem& input) {
  if (input.TouchCount() > 0) {
    for (std::size_t i = 0; i < input.TouchCount(); ++i) {
      const Touch& touch = input.GetTouch(i);
      PointerEventData& data = pointers_[touch.fingerId];
      data.pointerId = touch.fingerId;
      const bool pressed = touch.phase == TouchPhase::Began;
      const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
      // A finger that has just landed has no earlier position to compare with, so its delta is
      // zero rather than a jump.
      data.delta = pressed ? Vector2::zero : touch.position - data.position;
      data.position = touch.position;
      GameObject* current = UiRaycaster::Raycast(data.position);
      data.pointerCurrentRaycast = current;
      if (pressed) ProcessPress(data, current, true);
      if (released) {
        ProcessRelease(data, current, true);
        // Erasing lets a reused finger id start with fresh state. It also leaves data dangling, so
        // the loop must go on without the move and drag steps.
        pointers_.erase(touch.fingerId);
        continue;
      }
      ProcessMove(data, current);
      ProcessDrag(data);
    }
    return;
  }

  const bool down = input.GetMouseButtonDown(0);
  const bool up = input.GetMouseButtonUp(0);
  // Until the mouse is used there is no pointer to track (touch-only and headless runs).
  if (!down && !up && pointers_.find(-1) == pointers_.end() && input.MousePosition() == Vector2::zero) return;
  PointerEventData& data = pointers_[-1];
  data.pointerId = -1;
  data.delta = input.MousePosition() - data.position;
  data.position = input.MousePosition();
  GameObject* current = UiRaycaster::Raycast(data.position);
  data.pointerCurrentRaycast = current;
  // Press comes before release so that a click whose down and up fall in the same frame still gets
  // both.
  if (down) ProcessPress(data, current, false);
  if (up && data.pressed) ProcessRelease(data, current, false);
  ProcessMove(data, current);
  ProcessDrag(data);
}

void EventSystem::ProcessPress(PointerEventData& data, GameObject* current, bool isTouch) {
  data.pressed = true;
  data.eligibleForClick = true;
  data.delta = Vector2::zero;
  data.dragging = false;
  data.pressPosition = data.position;

  // Clears the old selection before the down handlers run, so a handler that selects its own
  // object is not undone.
  DeselectIfSelectionChanged(current);
  if (isTouch && data.pointerEnter.Get() != current) HandleExitAndEnter(data, current);

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      current, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  // Without a down handler the click handler becomes the press target, so a component that
  // implements only clicks can still match on release.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  data.pointerPress = pressed;
  data.rawPointerPress = current;
  data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
}

void EventSystem::ProcessRelease(PointerEventData& data, GameObject* current, bool isTouch) {
  GameObject* pressed = data.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  // The release must resolve to the very object that was pressed. If a child took the down event
  // and only its parent handles clicks, the two differ and no click is sent.
  if (pressed && pressed == clickHandler && data.eligibleForClick) {
    ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (data.dragging) {
    ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  }
  // Reset only after the handlers have run, since they receive this data and may read the press
  // and drag state.
  data.pressed = false;
  data.eligibleForClick = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
  if (isTouch) HandleExitAndEnter(data, nullptr);  // a lifted finger hovers nothing
}

void EventSystem::ProcessMove(PointerEventData& data, GameObject* current) { HandleExitAndEnter(data, current); }

void EventSystem::ProcessDrag(PointerEventData& data) {
  if (!data.pressed || !data.pointerDrag || data.delta.SqrMagnitude() <= 0.0f) return;
  if (!data.dragging) {
    const float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root. At a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag, while (6, 7) gives 85 and does not.
    if ((data.pressPosition - data.position).SqrMagnitude() < threshold * threshold) return;
    ExecuteEvents::Execute<IBeginDragHandler>(data.pointerDrag.Get(),
                                              [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // When the drag belongs to another object, the press ends here: its target gets the up event
  // now, and clearing pointerPress keeps the later release from sending a second one.
  if (data.pointerPress.Get() != data.pointerDrag.Get()) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  auto exit = [&](GameObject* object) {
    ExecuteEvents::Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  };
  // Covers leaving the UI and arriving from nothing, which includes a hovered object that no
  // longer exists. Whatever is still listed as hovered gets its exit first.
  if (!newEnter || !data.pointerEnter) {
    for (auto& hovered : data.hovered) exit(hovered.Get());
    data.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter.Get() == newEnter) return;

  // Objects from the common root upward stay hovered and get no event. Moving between two buttons
  // in a panel exits one and enters the other, and the panel hears nothing; with a null root both
  // walks run to the top.
  GameObject* root = CommonRoot(data.pointerEnter.Get(), newEnter);
  if (GameObject* old = data.pointerEnter.Get()) {
    for (Transform* t = old->GetTransform(); t; t = t->Parent()) {
      GameObject* object = t->GetGameObject();
      if (object == root) break;
      exit(object);
      std::erase_if(data.hovered, [&](const ObjectRef<GameObject>& h) { return h.Get() == object; });
    }
  }
  data.pointerEnter = newEnter;
  for (Transform* t = newEnter->GetTransform(); t; t = t->Parent()) {
    GameObject* object = t->GetGameObject();
    if (object == root) break;
    ExecuteEvents::Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.emplace_back(object);
  }
}

void EventSystem::DeselectIfSelectionChanged(GameObject* current) {
  // The search goes upward, so pressing a label inside the selected object keeps the selection.
  // This only clears; it does not select the new object.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(current) != selected_.Get()) SetSelectedGameObject(nullptr);
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
  if (selected_.Get() == object) return;
  GameObject* old = selected_.Get();
  // Stored before the callbacks, so a handler that asks for the selection, or sets it again,
  // already sees the new one.
  selected_ = object;
  ExecuteEvents::Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  ExecuteEvents::Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Uses find because indexing would create an entry, and an entry for -1 makes Process treat the
  // mouse as in use.
  const auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.pointerEnter;
}

}  // namespace engine
