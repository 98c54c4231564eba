#pragma once

#include "core/interfaces/IWindowWithArgsAndResult.h"
#include "ui/windows/IResultWindow.h"
#include "ui/windows/WindowResult.h"
#include "ui/windows/WindowWithArgs.h"

#include <utility>

namespace Corvane::Windows {
/// A window opened with an argument of type T that answers with a result of type R; the argument as in
/// `WindowWithArgs`, the result as in `WindowWithResult`.
template <class T, class R>
class WindowWithArgsAndResult : public WindowWithArgs<T>,
                                public virtual Core::IWindowWithArgsAndResult<T, R>,
                                public IResultWindow {
 public:
  using Window::Show;

  void Show(T arguments) override { WindowWithArgs<T>::Show(std::move(arguments)); }
  void SetArgs(T arguments) override { WindowWithArgs<T>::SetArgs(std::move(arguments)); }

  Core::Ref<Core::IPromise<R>> Result() override { return result.Promise(); }
  void CreateNewResultPromise() override { result.Renew(); }
  Core::Ref<Core::IBasePromise> ResultPromise() override { return result.Promise(); }
  bool Resolved() const { return result.Resolved(); }

  void SettleUnanswered() override { result.SettleWithDefault(); }

 protected:
  void Resolve(R value) { result.Resolve(std::move(value)); }
  void Reject(Core::Error error) { result.Reject(std::move(error)); }

 private:
  WindowResult<R> result;
};
}  // namespace Corvane::Windows
