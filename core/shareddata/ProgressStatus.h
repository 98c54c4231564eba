#pragma once

#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/AchievementData.h"
#include "core/shareddata/ProgressItemStatus.h"
#include "core/shareddata/QuestConfig.h"
#include "core/shareddata/QuestData.h"

#include <cstdint>
#include <utility>

// The rules that turn a player's record and its own settings into a status, a progress and a reward. Each takes the
// settings found under the record's id.
namespace Corvane::SharedData {

/// A fresh record of the quest: no progress, no cooldown, nothing claimed.
QuestData CreateQuest(const QuestConfig& config);
/// A fresh record of the achievement: on its first step, at that step's start amount. A configuration without
/// steps gives a record without steps.
AchievementData CreateAchievement(const AchievementConfig& config);

/// (progress, target).
std::pair<std::int32_t, std::int32_t> GetProgress(const QuestData& data, const QuestConfig& config);
/// progress / target; 0 for a target of 0 or less.
float GetProgressNormalized(const QuestData& data, const QuestConfig& config);
std::int32_t GetReward(const QuestData& data, const QuestConfig& config);
/// Rewarded once claimed (a repeatable quest instead has its claim cleared, in the record, and goes on); OnCooldown
/// until `unlockTimestamp` has passed (`nowSeconds` is the server's Unix time); Completed at the target; else Active.
ProgressItemStatus GetStatus(QuestData& data, const QuestConfig& config, std::int64_t nowSeconds);

/// The current step is in range of both the record's and the settings' steps.
bool IsCurrentStepInRange(const AchievementData& data, const AchievementConfig& config);
/// (the current step's progress, its target); past the last step, (T, T) with the last target T.
std::pair<std::int32_t, std::int32_t> GetProgress(const AchievementData& data, const AchievementConfig& config);
/// The current step's share from its start to its target, within 0..1 (0 when they are equal); 1 past the last
/// step.
float GetProgressNormalized(const AchievementData& data, const AchievementConfig& config);
/// The current step's reward; 0 past the last step.
std::int32_t GetReward(const AchievementData& data, const AchievementConfig& config);
/// Rewarded past the last step or once the current step is claimed; Completed at its target; else Active. Only
/// the current step counts.
ProgressItemStatus GetStatus(const AchievementData& data, const AchievementConfig& config);

}  // namespace Corvane::SharedData
