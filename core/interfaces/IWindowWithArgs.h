#pragma once

#include "core/interfaces/IWindow.h"

namespace Corvane::Core {
/// A window that takes arguments of type A.
template <class A>
class IWindowWithArgs : public virtual IWindow {
 public:
  using IWindow::Show;
  /// Shows the window with the arguments.
  virtual void Show(A args) = 0;
  /// Sets the arguments without showing.
  virtual void SetArgs(A args) = 0;
};
}  // namespace Corvane::Core
