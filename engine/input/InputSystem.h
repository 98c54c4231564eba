#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

#include <array>
#include <cstddef>
#include <vector>

namespace engine {
/// Keyboard, mouse and touch state with frame semantics. Events may be injected at any time (by the window,
/// the headless driver or a test); they take effect at the next BeginFrame, which the engine calls first in
/// every frame. "Down" and "Up" queries are true only during the frame in which the press or release was
/// applied; a press and release applied in one frame report both. Main thread only.
class InputSystem {
 public:
  /// Mouse buttons 0 (primary), 1 (secondary) and 2 (middle).
  static constexpr int mouseButtonCount = 3;

  /// Applies the events injected since the previous frame and clears last frame's down/up flags.
  void BeginFrame();
  /// Forgets every state and pending event.
  void Reset();

  /// Positions are screen pixels, origin bottom-left. A press or release also moves the pointer there.
  void InjectPointerDown(Vector2 position, int button = 0);
  void InjectPointerUp(Vector2 position, int button = 0);
  void InjectPointerMove(Vector2 position);
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  /// A finger event. Began adds the finger, Moved/Stationary update it, Ended/Canceled report it for one
  /// frame and then drop it. A finger without a new event becomes Stationary in the next frame.
  void InjectTouch(int fingerId, Vector2 position, TouchPhase phase);
  /// A tap of the primary pointer: pressed in the next frame, released in the frame after it. A tap injected
  /// while earlier primary-pointer events still wait goes down after them, so every tap gets its own
  /// press frame.
  void InjectTap(Vector2 position);

  bool GetKeyDown(KeyCode key) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  /// Buttons outside 0..2 read false.
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButton(int button) const;
  bool GetMouseButtonUp(int button) const;
  /// Last pointer position in screen pixels.
  Vector2 MousePosition() const { return mousePosition; }
  std::size_t TouchCount() const { return touches.size(); }
  /// Touch by index in [0, TouchCount()); throws std::out_of_range otherwise.
  const Touch& GetTouch(std::size_t index) const;
  /// True when any key or mouse button went down this frame.
  bool AnyKeyDown() const;

 private:
  enum class EventKind {
    KeyDown,
    KeyUp,
    PointerMove,
    Touch,
  };

  struct PendingEvent {
    EventKind kind = EventKind::KeyDown;
    KeyCode key = KeyCode::None;
    Vector2 position;
    bool movesPointer = false;
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    /// Frames to wait before the event applies; 0 applies at the next BeginFrame.
    int delayFrames = 0;
  };

  static constexpr std::size_t keyCount = static_cast<std::size_t>(KeyCode::Count);

  void Apply(const PendingEvent& event);
  void ApplyTouch(const PendingEvent& event);
  static bool IsValidKey(KeyCode key);
  static KeyCode MouseKey(int button);

  std::vector<PendingEvent> pending;
  std::array<bool, keyCount> held{};
  std::array<bool, keyCount> pressedThisFrame{};
  std::array<bool, keyCount> releasedThisFrame{};
  Vector2 mousePosition;
  std::vector<Touch> touches;
};
}  // namespace engine
