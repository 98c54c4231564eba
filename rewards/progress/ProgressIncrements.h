#pragma once

#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/AchievementData.h"

#include <cstdint>

namespace Corvane::ProgressTracker {
/// Adds `amount` to the achievement's current step. A step that reaches its target stays there; with
/// `allowOvershoot` the surplus moves on into the next step (entered with its start amount when the record has no
/// entry for it yet), step after step; the surplus at the last step is dropped. An amount below 1 does nothing.
void AddAchievementProgress(SharedData::AchievementData& data, const SharedData::AchievementConfig& config,
                            std::int32_t amount);
}  // namespace Corvane::ProgressTracker
