#pragma once

#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/modules/Module.h"

namespace Corvane::Referrer {
/// The install referrer where the store reports none: every install is organic.
class ReferrerProviderIOS : public Core::Module, public Core::IInstallReferrerProvider {
 public:
  /// Resolves at once with ("organic", now, now), the times in UTC.
  Core::Ref<Core::IPromise<Referrer>> GetReferrer() override;
};
}  // namespace Corvane::Referrer
