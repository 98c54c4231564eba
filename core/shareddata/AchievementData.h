#pragma once

#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::SharedData {
/// The player's record of one achievement.
struct AchievementData {
  struct Step {
    /// This step's reward has been paid.
    bool rewardClaimed = false;
    std::int32_t progress = 0;

    ENGINE_RECORD(Step, rewardClaimed, progress)
  };

  /// The player's steps by step number; grows by one when a new step is entered.
  std::vector<Step> steps;
  /// The step being worked on.
  std::int32_t currentStep = 0;
  std::string id;

  ENGINE_RECORD(AchievementData, steps, currentStep, id)
};
}  // namespace Corvane::SharedData
