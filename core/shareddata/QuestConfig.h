#pragma once

#include "core/shareddata/ProgressItemConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::SharedData {
/// The settings of one quest.
struct QuestConfig : ProgressItemConfig {
  /// Progress at which the quest is complete.
  std::int32_t targetAmount = 0;
  /// The tracker creates the player's record by itself.
  bool autoStart = false;
  std::vector<std::string> questsToUnlock;
  /// A claimed quest becomes active again.
  bool repeatable = false;
  std::int32_t cooldownHours = 0;
  /// Platform currency paid for the quest.
  std::int32_t reward = 0;

  ENGINE_RECORD_DERIVED(QuestConfig, ProgressItemConfig, targetAmount, autoStart, questsToUnlock, repeatable,
                        cooldownHours, reward)
};
}  // namespace Corvane::SharedData
