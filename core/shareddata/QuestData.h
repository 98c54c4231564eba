#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::SharedData {
/// The player's record of one quest.
struct QuestData {
  /// Unix seconds until which the quest is on cooldown; 0 for none.
  std::int64_t unlockTimestamp = 0;
  std::string id;
  /// The reward of the current completion has been paid.
  bool rewardClaimed = false;
  std::int32_t progress = 0;
  std::int32_t completedTimesAmount = 0;

  ENGINE_RECORD(QuestData, unlockTimestamp, id, rewardClaimed, progress, completedTimesAmount)
};
}  // namespace Corvane::SharedData
