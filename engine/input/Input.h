#pragma once

#include "engine/input/InputSystem.h"

#include <cstddef>

namespace engine {
/// Static access to the current input system. Until SetCurrent installs one, a process default that
/// nobody feeds answers "nothing pressed". Main thread only.
class Input {
 public:
  static InputSystem& Current();
  /// Installs a system (kept by the caller, who must reset it before destroying it); nullptr restores the
  /// process default.
  static void SetCurrent(InputSystem* system);

  static bool GetKeyDown(KeyCode key) { return Current().GetKeyDown(key); }
  static bool GetKey(KeyCode key) { return Current().GetKey(key); }
  static bool GetKeyUp(KeyCode key) { return Current().GetKeyUp(key); }
  static bool GetMouseButtonDown(int button) { return Current().GetMouseButtonDown(button); }
  static bool GetMouseButton(int button) { return Current().GetMouseButton(button); }
  static bool GetMouseButtonUp(int button) { return Current().GetMouseButtonUp(button); }
  static Vector2 MousePosition() { return Current().MousePosition(); }
  static std::size_t TouchCount() { return Current().TouchCount(); }
  static const Touch& GetTouch(std::size_t index) { return Current().GetTouch(index); }
  static bool AnyKeyDown() { return Current().AnyKeyDown(); }
};
}  // namespace engine
