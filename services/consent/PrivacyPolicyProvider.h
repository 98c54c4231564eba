#pragma once

#include "core/interfaces/ILocalizationManager.h"
#include "core/interfaces/IPrivacyPolicyProvider.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "services/consent/PrivacyPolicyConfig.h"

#include <string_view>

namespace Corvane::PrivacyPolicy {
/// Asks the player to accept the privacy policy and the terms of service in `PrivacyPolicyWindow`, at every start
/// until they accept. Only an acceptance is stored; a declined policy is asked again at the next start.
class PrivacyPolicyProvider : public Core::Module, public Core::IPrivacyPolicyProvider {
 public:
  using DependsOnModules = Core::ModuleList<Core::IWindowsManager, Core::ILocalizationManager>;
  using Configurable = PrivacyPolicyConfig;

  /// The key-value store's key of an acceptance, written as 1.
  static constexpr std::string_view PRIVACY_POLICY_ACCEPTED_KEY = "privacy_policy_accepted";

  /// With the settings of `configLink`; without one it asks with the defaults.
  explicit PrivacyPolicyProvider(const Core::ModuleConfigLink& configLink = {}) { SetConfig(configLink); }

  /// The store holds the key, whatever its value.
  bool IsInCompliance() const override;
  /// Resolves true once the player has answered (or at once when accepted before or when not asked at all); an
  /// acceptance is stored and saved first.
  Core::Ref<Core::IPromise<bool>> Comply() override;
};
}  // namespace Corvane::PrivacyPolicy
