/*
 * Turns a click into a Hide request on the enclosing window; without one, the click does nothing.
 */
#include "ui/windows/WindowCover.h"

#include "core/interfaces/IWindow.h"
#include "engine/core/GameObject.h"

namespace Corvane::Windows {
void WindowCover::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (Core::IWindow* window = GetComponentInParent<Core::IWindow>()) window->Hide();
}
}  // namespace Corvane::Windows
