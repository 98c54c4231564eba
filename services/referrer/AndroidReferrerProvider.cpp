/*
 * Bridges the install-referrer client's event to a promise for one caller. GetReferrer subscribes,
 * starts a fetch and returns; the handler then removes itself and settles the promise from the
 * details it receives.
 */
#include "services/referrer/AndroidReferrerProvider.h"

#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"

#include <memory>

namespace Corvane::Referrer {
using packages::install_referrer::InstallReferrerClient;
using packages::install_referrer::ReferrerDetails;

AndroidReferrerProvider::AndroidReferrerProvider() : client(InstallReferrerClient::Shared()) {}

AndroidReferrerProvider::AndroidReferrerProvider(InstallReferrerClient& client) : client(client) {}

Core::Ref<Core::IPromise<AndroidReferrerProvider::Referrer>> AndroidReferrerProvider::GetReferrer() {
  if (engine::Application::IsEditor()) return Core::Promise<Referrer>::Resolved(Referrer{"editor", {}, {}});
  auto promise = Core::Promise<Referrer>::Create();
  // Shared with the handler because the handler needs its own subscription number, which is known
  // only after Subscribe returns; 0 merely fills the place until then.
  auto subscription = std::make_shared<InstallReferrerClient::Subscription>(0);
  // The handler captures this pointer to the client rather than the provider, so it does not
  // depend on the provider's lifetime.
  InstallReferrerClient* source = &client;
  *subscription = client.Subscribe([promise, subscription, source](const ReferrerDetails& details) {
    source->Unsubscribe(*subscription);
    engine::Log::Info("AndroidReferrerProvider referrer: " + details.referrer);
    if (!details.error.empty() || details.referrer.empty()) {
      engine::Log::Error("Deferred Deep Link Error!\n{}\nIs Exception: {}", details.error,
                         details.isException ? "True" : "False");
      promise->Reject(Core::MakeError(details.error.empty() ? "Empty referrer" : details.error), false);
      return;
    }
    promise->Resolve(Referrer{details.referrer, details.clickTime, details.installTime});
  });
  // Comes after subscribing, so that an answer given during the call still finds the handler.
  client.FetchReferrer();
  return promise;
}
}  // namespace Corvane::Referrer
