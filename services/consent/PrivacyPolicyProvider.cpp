/*
 * Settles consent from one stored key: while the key is absent the window is shown, and an
 * acceptance writes the key that the next check finds.
 */
#include "services/consent/PrivacyPolicyProvider.h"

#include "core/app/IApp.h"
#include "core/promises/Promise.h"
#include "engine/storage/PlayerPrefs.h"
#include "ui/privacy/PrivacyPolicyWindow.h"

#include <memory>

namespace Corvane::PrivacyPolicy {
bool PrivacyPolicyProvider::IsInCompliance() const { return engine::PlayerPrefs::HasKey(PRIVACY_POLICY_ACCEPTED_KEY); }

Core::Ref<Core::IPromise<bool>> PrivacyPolicyProvider::Comply() {
  std::shared_ptr<PrivacyPolicyConfig> loaded = GetModuleConfig<PrivacyPolicyConfig>();
  const PrivacyPolicyConfig config = loaded ? *loaded : PrivacyPolicyConfig{};
  // Returns before the key is looked at, so this true can go with an IsInCompliance of false.
  if (!config.showOnLoad) return Core::Promise<bool>::Resolved(true);
  auto promise = Core::Promise<bool>::Create();
  if (IsInCompliance()) {
    promise->Resolve(true);
    return promise;
  }
  Windows::PrivacyPolicyWindow::Args args;
  args.acceptedByDefault = config.enableToggleByDefault;
  args.messageBody = App()->Local()->GetText(config.localizationKey, config.privacyLink, config.termsOfServiceLink);
  App()->WindowsManager()->Show<Windows::PrivacyPolicyWindow, Windows::PrivacyPolicyWindow::Args, bool>(args)->Done(
      [promise](bool accepted) {
        if (accepted) {
          engine::PlayerPrefs::SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
          engine::PlayerPrefs::Save();
        }
        // Reached after a decline too: the result says that the player has answered, so a caller
        // that needs the choice reads IsInCompliance.
        promise->Resolve(true);
      });
  return promise;
}
}  // namespace Corvane::PrivacyPolicy
