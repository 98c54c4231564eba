#pragma once

#include "core/links/LinkTo.h"
#include "core/modules/ModuleConfig.h"
#include "engine/assets/ScriptableObject.h"

#include <vector>

namespace Corvane::Playfab {
/// The configuration of the title-data sync.
class PlayfabConfigManagerConfig : public Core::ModuleConfig {
 public:
  /// The configuration assets kept overwritten from title data. Each asset's class carries a `SyncedConfigType`
  /// trait in the type registry; one without it is skipped with an error.
  std::vector<Core::LinkTo<engine::ScriptableObject>> configsToSync;
  /// Seconds between two synchronisations of the list; 0 or less synchronises once.
  float autoSyncFrequency = 30;

  ENGINE_RECORD_DERIVED(PlayfabConfigManagerConfig, Core::ModuleConfig, configsToSync, autoSyncFrequency)
};
}  // namespace Corvane::Playfab
