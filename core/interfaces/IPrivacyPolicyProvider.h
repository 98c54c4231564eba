#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

namespace Corvane::Core {
/// Privacy consent.
class IPrivacyPolicyProvider : public virtual IModule {
 public:
  /// The player has accepted.
  virtual bool IsInCompliance() const = 0;
  /// Asks for consent when it is missing; resolves true whatever the answer.
  virtual Ref<IPromise<bool>> Comply() = 0;
};
}  // namespace Corvane::Core
