#pragma once

#include "core/modules/ModuleConfig.h"
#include "core/modules/ModuleLink.h"
#include "engine/json/JsonRecord.h"

#include <vector>

namespace Corvane::Ads {
/// The ads mediator's settings.
class AdsMediatorConfig : public Core::ModuleConfig {
 public:
  /// The ad-network modules, in priority order: the first is asked first.
  std::vector<Core::ModuleLink> adManagers;

  ENGINE_RECORD_DERIVED(AdsMediatorConfig, Core::ModuleConfig, adManagers)
};
}  // namespace Corvane::Ads
