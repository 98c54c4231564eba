#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

namespace engine {
class RectTransform;
}

namespace Corvane::Core {
/// One window of the window manager (not a module).
class IWindow {
 public:
  virtual ~IWindow() = default;

  /// Shows the window through the window manager.
  virtual void Show() = 0;
  /// Hides the window through the window manager.
  virtual void Hide() = 0;
  /// A full-screen window, not a pop-up.
  virtual bool IsFullScreen() const = 0;
  /// The window is on the stack.
  virtual bool IsShown() const = 0;
  /// The window's root rectangle.
  virtual engine::RectTransform* RectTransform() const = 0;
  /// Resolves when the window is next hidden.
  virtual Ref<IPromise<>> HidePromise() = 0;
};
}  // namespace Corvane::Core
