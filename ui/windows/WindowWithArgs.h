#pragma once

#include "core/interfaces/IWindowWithArgs.h"
#include "ui/windows/Window.h"

#include <utility>

namespace Corvane::Windows {
/// A window opened with an argument of type T. The argument is read when the show starts, not when it is set: the
/// last `SetArgs` before the show starts wins.
template <class T>
class WindowWithArgs : public Window, public virtual Core::IWindowWithArgs<T> {
 public:
  using Window::OnStartShowing;
  using Window::Show;

  /// Stores the argument, then asks for the show.
  void Show(T arguments) override {
    SetArgs(std::move(arguments));
    Window::Show();
  }
  /// Stores the argument only.
  void SetArgs(T arguments) override { args = std::move(arguments); }
  const T& Arguments() const { return args; }

  /// Passes the stored argument on to `OnStartShowing(arguments)`.
  void OnStartShowing() override { OnStartShowing(args); }
  /// The show starts with this argument.
  virtual void OnStartShowing(const T& /*arguments*/) {}

 private:
  T args{};
};
}  // namespace Corvane::Windows
