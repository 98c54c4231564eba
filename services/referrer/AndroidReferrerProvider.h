#pragma once

#include "core/interfaces/IInstallReferrerProvider.h"
#include "core/modules/Module.h"
#include "packages/install_referrer/InstallReferrerClient.h"

namespace Corvane::Referrer {
/// The install referrer from the store's install-referrer client. Each call subscribes once and drops its
/// subscription at the first answer, so a later fetch never reaches a settled promise. In the editor it answers
/// "editor" at once.
class AndroidReferrerProvider : public Core::Module, public Core::IInstallReferrerProvider {
 public:
  /// Over the process's client.
  AndroidReferrerProvider();
  /// Over `client`, which must outlive the provider.
  explicit AndroidReferrerProvider(packages::install_referrer::InstallReferrerClient& client);

  /// Resolves with (referrer, click time, install time); rejects with the client's error text, or "Empty referrer",
  /// when the client reports an error or no referrer. The promise settles on the thread of the client's answer.
  Core::Ref<Core::IPromise<Referrer>> GetReferrer() override;

 private:
  packages::install_referrer::InstallReferrerClient& client;
};
}  // namespace Corvane::Referrer
