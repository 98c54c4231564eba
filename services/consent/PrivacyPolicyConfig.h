#pragma once

#include "core/modules/ModuleConfig.h"

#include <string>

namespace Corvane::PrivacyPolicy {
/// The consent module's settings.
class PrivacyPolicyConfig : public Core::ModuleConfig {
 public:
  /// Ask for consent at all; when false, consent is granted without asking.
  bool showOnLoad = true;
  /// The privacy policy's address, argument {0} of the message.
  std::string privacyLink;
  /// The terms of service's address, argument {1} of the message.
  std::string termsOfServiceLink;
  /// The text key of the consent message.
  std::string localizationKey;
  /// The window's agreement toggle starts switched on.
  bool enableToggleByDefault = false;

  ENGINE_RECORD_DERIVED(PrivacyPolicyConfig, Core::ModuleConfig, showOnLoad, privacyLink, termsOfServiceLink,
                        localizationKey, enableToggleByDefault)
};
}  // namespace Corvane::PrivacyPolicy
