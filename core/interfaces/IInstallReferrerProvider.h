#pragma once

#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/IPromise.h"

#include <chrono>
#include <string>
#include <tuple>

namespace Corvane::Core {
/// Install attribution.
class IInstallReferrerProvider : public virtual IModule {
 public:
  using Referrer = std::tuple<std::string, std::chrono::sys_seconds, std::chrono::sys_seconds>;

  /// The referrer text, the click time and the install time.
  virtual Ref<IPromise<Referrer>> GetReferrer() = 0;
};
}  // namespace Corvane::Core
