/*
 * Derives status, progress and reward from a player's record and its settings, with no state of
 * its own. The achievement functions look at the current step alone and treat an index outside the
 * step lists as a case of its own, so they never index past either list. Reading a quest's status
 * can change the record; the other functions leave their arguments untouched.
 */
#include "core/shareddata/ProgressStatus.h"

#include <algorithm>

namespace Corvane::SharedData {

QuestData CreateQuest(const QuestConfig& config) {
  QuestData data;
  data.id = config.id;
  return data;
}

AchievementData CreateAchievement(const AchievementConfig& config) {
  AchievementData data;
  data.id = config.id;
  // Only the first step gets an entry: a start amount of 5 gives one unclaimed step with progress
  // 5.
  if (!config.steps.empty()) data.steps.push_back({false, config.steps.front().startAmount});
  return data;
}

std::pair<std::int32_t, std::int32_t> GetProgress(const QuestData& data, const QuestConfig& config) {
  return {data.progress, config.targetAmount};
}

float GetProgressNormalized(const QuestData& data, const QuestConfig& config) {
  if (config.targetAmount <= 0) return 0;
  // Not clamped, unlike the achievement version: progress 15 with a target of 10 gives 1.5.
  return static_cast<float>(data.progress) / static_cast<float>(config.targetAmount);
}

std::int32_t GetReward(const QuestData& /*data*/, const QuestConfig& config) { return config.reward; }

ProgressItemStatus GetStatus(QuestData& data, const QuestConfig& config, std::int64_t nowSeconds) {
  // The claim is tested before cooldown and progress, so a claimed quest that does not repeat
  // stays Rewarded whatever those hold.
  if (data.rewardClaimed) {
    if (!config.repeatable) return ProgressItemStatus::Rewarded;
    data.rewardClaimed = false;
    return ProgressItemStatus::Active;
  }
  // The unlock second itself still counts as cooldown: with a timestamp of 100, the quest is held
  // at 100 and goes on at 101.
  if (data.unlockTimestamp != 0 && data.unlockTimestamp >= nowSeconds) return ProgressItemStatus::OnCooldown;
  if (data.progress >= config.targetAmount) return ProgressItemStatus::Completed;
  return ProgressItemStatus::Active;
}

bool IsCurrentStepInRange(const AchievementData& data, const AchievementConfig& config) {
  // Both lists are checked because callers use the same index in the record and in the settings,
  // and the two can differ in length.
  return data.currentStep >= 0 && static_cast<std::size_t>(data.currentStep) < data.steps.size() &&
         static_cast<std::size_t>(data.currentStep) < config.steps.size();
}

std::pair<std::int32_t, std::int32_t> GetProgress(const AchievementData& data, const AchievementConfig& config) {
  if (IsCurrentStepInRange(data, config)) {
    return {data.steps[data.currentStep].progress, config.steps[data.currentStep].targetAmount};
  }
  // With targets 10 and 50 and a current step of 2, the result is (50, 50), which reads as full.
  const std::int32_t last = config.steps.empty() ? 0 : config.steps.back().targetAmount;
  return {last, last};
}

float GetProgressNormalized(const AchievementData& data, const AchievementConfig& config) {
  if (!IsCurrentStepInRange(data, config)) return 1;
  const AchievementConfig::StepConfig& step = config.steps[data.currentStep];
  if (step.targetAmount == step.startAmount) return 0;
  // For a step from 10 to 30, progress 15 gives 5 / 20 = 0.25. Progress 5 would give -0.25, which
  // the clamp raises to 0.
  const float share = static_cast<float>(data.steps[data.currentStep].progress - step.startAmount) /
                      static_cast<float>(step.targetAmount - step.startAmount);
  return std::clamp(share, 0.0f, 1.0f);
}

std::int32_t GetReward(const AchievementData& data, const AchievementConfig& config) {
  return IsCurrentStepInRange(data, config) ? config.steps[data.currentStep].reward : 0;
}

ProgressItemStatus GetStatus(const AchievementData& data, const AchievementConfig& config) {
  if (data.currentStep < 0 || static_cast<std::size_t>(data.currentStep) >= config.steps.size()) {
    return ProgressItemStatus::Rewarded;
  }
  // Kept apart from the test above because the meaning differs: here the settings do have the step
  // and the record has no entry for it yet, so it is still to be played.
  if (static_cast<std::size_t>(data.currentStep) >= data.steps.size()) return ProgressItemStatus::Active;
  const AchievementData::Step& step = data.steps[data.currentStep];
  if (step.rewardClaimed) return ProgressItemStatus::Rewarded;
  if (step.progress >= config.steps[data.currentStep].targetAmount) return ProgressItemStatus::Completed;
  return ProgressItemStatus::Active;
}

}  // namespace Corvane::SharedData
