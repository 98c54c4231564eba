/*
 * Answers with the client's fixed organic value without contacting any store.
 */
#include "services/referrer/ReferrerProviderIOS.h"

#include "core/promises/Promise.h"
#include "packages/install_referrer/InstallReferrerClient.h"

#include <chrono>

namespace Corvane::Referrer {
Core::Ref<Core::IPromise<ReferrerProviderIOS::Referrer>> ReferrerProviderIOS::GetReferrer() {
  // Read once and cut to whole seconds, so click and install time are equal: 12:00:05.8 becomes
  // 12:00:05 for both.
  auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  return Core::Promise<Referrer>::Resolved(
      Referrer{packages::install_referrer::InstallReferrerClient::organic, now, now});
}
}  // namespace Corvane::Referrer
