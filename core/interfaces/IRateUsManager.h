#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

namespace Corvane::Core {
/// The rate-the-app prompt.
class IRateUsManager : public virtual IModule {
 public:
  /// False when the app was already rated; otherwise asks, and true when the player rated.
  virtual Ref<IPromise<bool>> TryToRateUs() = 0;
};
}  // namespace Corvane::Core
