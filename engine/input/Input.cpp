/*
 * Picks the input system behind the static queries: the installed one, or a default built on first
 * need.
 */
#include "engine/input/Input.h"

namespace engine {
namespace {
InputSystem* current = nullptr;

InputSystem& ProcessDefault() {
  static InputSystem system;
  return system;
}
}  // namespace

InputSystem& Input::Current() { return current != nullptr ? *current : ProcessDefault(); }

void Input::SetCurrent(InputSystem* system) { current = system; }
}  // namespace engine
