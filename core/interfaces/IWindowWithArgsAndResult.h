#pragma once

#include "core/interfaces/IWindowWithResult.h"

namespace Corvane::Core {
/// A window that takes arguments of type A and answers with a result of type R.
template <class A, class R>
class IWindowWithArgsAndResult : public IWindowWithResult<R> {
 public:
  using IWindow::Show;
  virtual void Show(A args) = 0;
  virtual void SetArgs(A args) = 0;
};
}  // namespace Corvane::Core
