#include "engine/input/InputSystem.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
void InputSystem::BeginFrame() {
  pressedThisFrame.fill(false);
  releasedThisFrame.fill(false);

  // Fingers that ended last frame are gone; the others stand still unless an event moves them.
  std::erase_if(touches, [](const Touch& touch) {
    return touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
  });
  for (Touch& touch : touches) {
    touch.phase = TouchPhase::Stationary;
    touch.deltaPosition = Vector2::zero;
  }

  // Events applied now are removed; delayed ones (the release of a tap) wait one more frame. An event
  // injected by code running inside this call would wait for the next frame, as the copy shows.
  std::vector<PendingEvent> due;
  std::vector<PendingEvent> later;
  for (PendingEvent& event : pending) {
    if (event.delayFrames <= 0)
      due.push_back(event);
    else {
      --event.delayFrames;
      later.push_back(event);
    }
  }
  pending = std::move(later);
  for (const PendingEvent& event : due) Apply(event);
}

void InputSystem::Reset() {
  pending.clear();
  held.fill(false);
  pressedThisFrame.fill(false);
  releasedThisFrame.fill(false);
  mousePosition = Vector2::zero;
  touches.clear();
}

void InputSystem::Apply(const PendingEvent& event) {
  if (event.movesPointer) mousePosition = event.position;
  const auto index = static_cast<std::size_t>(event.key);
  switch (event.kind) {
    case EventKind::KeyDown:
      if (!held[index]) {
        held[index] = true;
        pressedThisFrame[index] = true;
      }
      break;
    case EventKind::KeyUp:
      if (held[index]) {
        held[index] = false;
        releasedThisFrame[index] = true;
      }
      break;
    case EventKind::PointerMove:
      break;
    case EventKind::Touch:
      ApplyTouch(event);
      break;
  }
}

void InputSystem::ApplyTouch(const PendingEvent& event) {
  auto existing = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& touch) { return touch.fingerId == event.fingerId; });
  if (existing == touches.end()) {
    // A finger seen first with a later phase still appears, so that no event is lost.
    touches.push_back(Touch{event.fingerId, event.position, Vector2::zero, event.phase});
    return;
  }
  existing->deltaPosition += event.position - existing->position;
  existing->position = event.position;
  // A finger that began this frame keeps Began when it also moves in the same frame.
  const bool keepBegan = existing->phase == TouchPhase::Began &&
                         (event.phase == TouchPhase::Moved || event.phase == TouchPhase::Stationary);
  if (!keepBegan) existing->phase = event.phase;
}

bool InputSystem::IsValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

KeyCode InputSystem::MouseKey(int button) {
  if (button < 0 || button >= mouseButtonCount) return KeyCode::None;
  return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}

void InputSystem::InjectPointerDown(Vector2 position, int button) {
  PendingEvent event;
  event.kind = EventKind::KeyDown;
  event.key = MouseKey(button);
  event.position = position;
  event.movesPointer = true;
  if (event.key == KeyCode::None) event.kind = EventKind::PointerMove;
  pending.push_back(event);
}

void InputSystem::InjectPointerUp(Vector2 position, int button) {
  PendingEvent event;
  event.kind = EventKind::KeyUp;
  event.key = MouseKey(button);
  event.position = position;
  event.movesPointer = true;
  if (event.key == KeyCode::None) event.kind = EventKind::PointerMove;
  pending.push_back(event);
}

void InputSystem::InjectPointerMove(Vector2 position) {
  PendingEvent event;
  event.kind = EventKind::PointerMove;
  event.position = position;
  event.movesPointer = true;
  pending.push_back(event);
}

void InputSystem::InjectKeyDown(KeyCode key) {
  if (!IsValidKey(key)) return;
  PendingEvent event;
  event.kind = EventKind::KeyDown;
  event.key = key;
  pending.push_back(event);
}

void InputSystem::InjectKeyUp(KeyCode key) {
  if (!IsValidKey(key)) return;
  PendingEvent event;
  event.kind = EventKind::KeyUp;
  event.key = key;
  pending.push_back(event);
}

void InputSystem::InjectTouch(int fingerId, Vector2 position, TouchPhase phase) {
  PendingEvent event;
  event.kind = EventKind::Touch;
  event.fingerId = fingerId;
  event.position = position;
  event.phase = phase;
  pending.push_back(event);
}

void InputSystem::InjectTap(Vector2 position) {
  // A tap queues behind the primary-pointer events still waiting: it goes down in the frame of the last
  // waiting release, or in the frame after the last waiting press. So taps injected together each get a
  // frame of their own.
  int pressDelay = 0;
  for (const PendingEvent& event : pending) {
    if (event.key != KeyCode::Mouse0) continue;
    const int after = event.kind == EventKind::KeyUp ? event.delayFrames : event.delayFrames + 1;
    pressDelay = std::max(pressDelay, after);
  }
  PendingEvent press;
  press.kind = EventKind::KeyDown;
  press.key = KeyCode::Mouse0;
  press.position = position;
  press.movesPointer = true;
  press.delayFrames = pressDelay;
  PendingEvent release = press;
  release.kind = EventKind::KeyUp;
  release.delayFrames = press.delayFrames + 1;
  pending.push_back(press);
  pending.push_back(release);
}

bool InputSystem::GetKeyDown(KeyCode key) const {
  return IsValidKey(key) && pressedThisFrame[static_cast<std::size_t>(key)];
}

bool InputSystem::GetKey(KeyCode key) const { return IsValidKey(key) && held[static_cast<std::size_t>(key)]; }

bool InputSystem::GetKeyUp(KeyCode key) const {
  return IsValidKey(key) && releasedThisFrame[static_cast<std::size_t>(key)];
}

bool InputSystem::GetMouseButtonDown(int button) const { return GetKeyDown(MouseKey(button)); }
bool InputSystem::GetMouseButton(int button) const { return GetKey(MouseKey(button)); }
bool InputSystem::GetMouseButtonUp(int button) const { return GetKeyUp(MouseKey(button)); }

const Touch& InputSystem::GetTouch(std::size_t index) const {
  if (index >= touches.size()) throw std::out_of_range("touch index out of range");
  return touches[index];
}

bool InputSystem::AnyKeyDown() const {
  return std::any_of(pressedThisFrame.begin(), pressedThisFrame.end(), [](bool pressed) { return pressed; });
}
}  // namespace engine
