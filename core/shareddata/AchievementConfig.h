#pragma once

#include "core/shareddata/ProgressItemConfig.h"

#include <cstdint>
#include <vector>

namespace Corvane::SharedData {
/// The settings of one multi-step achievement.
struct AchievementConfig : ProgressItemConfig {
  struct StepConfig {
    /// Platform currency paid for this step.
    std::int32_t reward = 0;
    /// Progress with which the step begins.
    std::int32_t startAmount = 0;
    /// Progress at which the step is complete.
    std::int32_t targetAmount = 0;

    ENGINE_RECORD(StepConfig, reward, startAmount, targetAmount)
  };

  /// The steps in order; a new configuration holds one step of zeros.
  std::vector<StepConfig> steps{StepConfig{}};
  /// Progress beyond a step's target carries into the next step.
  bool allowOvershoot = false;

  ENGINE_RECORD_DERIVED(AchievementConfig, ProgressItemConfig, steps, allowOvershoot)
};
}  // namespace Corvane::SharedData
