#pragma once

#include "core/interfaces/IWindow.h"
#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"

namespace Corvane::Core {
/// A window that answers with a result of type R.
template <class R>
class IWindowWithResult : public virtual IWindow {
 public:
  /// The promise of the window's result.
  virtual Ref<IPromise<R>> Result() = 0;
  /// Replaces the result promise with a new pending one, before a new showing.
  virtual void CreateNewResultPromise() = 0;
};
}  // namespace Corvane::Core
