#pragma once

#include "core/memory/Ref.h"
#include "core/promises/IBasePromise.h"

namespace Corvane::Windows {
/// What the manager needs of a window with a result whatever the result's type: a new promise before each show, and
/// the promise to hand the opener (an `IPromise<R>`).
class IResultWindow {
 public:
  virtual ~IResultWindow() = default;

  /// Replaces the result promise with a new pending one; a pending one is first settled with the default result.
  virtual void CreateNewResultPromise() = 0;
  /// The current result promise, type-erased.
  virtual Core::Ref<Core::IBasePromise> ResultPromise() = 0;
};
}  // namespace Corvane::Windows
