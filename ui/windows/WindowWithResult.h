#pragma once

#include "core/interfaces/IWindowWithResult.h"
#include "ui/windows/IResultWindow.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowResult.h"

#include <utility>

namespace Corvane::Windows {
/// A window that answers its opener with a result of type R. The manager makes a new result promise on every show
/// for a result; a window that leaves the screen without an answer (back key, close button, cover, dismissed by a
/// full-screen window, hide-all) resolves it with `R{}`, as does a new show that replaces a pending promise.
template <class R>
class WindowWithResult : public Window, public virtual Core::IWindowWithResult<R>, public IResultWindow {
 public:
  Core::Ref<Core::IPromise<R>> Result() override { return result.Promise(); }
  void CreateNewResultPromise() override { result.Renew(); }
  Core::Ref<Core::IBasePromise> ResultPromise() override { return result.Promise(); }
  /// The current result has been settled.
  bool Resolved() const { return result.Resolved(); }

  void SettleUnanswered() override { result.SettleWithDefault(); }

 protected:
  /// Resolves the result on the calling thread, once; later answers are ignored.
  void Resolve(R value) { result.Resolve(std::move(value)); }
  void Reject(Core::Error error) { result.Reject(std::move(error)); }

 private:
  WindowResult<R> result;
};
}  // namespace Corvane::Windows
