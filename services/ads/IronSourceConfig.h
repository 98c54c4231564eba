#pragma once

#include "core/modules/ModuleConfig.h"

#include <string>

namespace Corvane::Ads {
/// The settings of an ironSource ad-network module. No such module is part of the game; the settings are kept so
/// that configuration assets naming them still load.
class IronSourceConfig : public Core::ModuleConfig {
 public:
  std::string appKey;
  bool validateIntegration = false;
  bool useBanner = false;

  ENGINE_RECORD_DERIVED(IronSourceConfig, Core::ModuleConfig, appKey, validateIntegration, useBanner)
};
}  // namespace Corvane::Ads
