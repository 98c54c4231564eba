#pragma once

#include "core/events/HandlerList.h"
#include "core/events/IStatefulEvent.h"
#include "core/memory/Ref.h"
#include "core/modules/IModule.h"
#include "core/promises/Error.h"
#include "core/promises/IPromise.h"
#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/AchievementData.h"
#include "core/shareddata/ProgressItemStatus.h"
#include "core/shareddata/QuestConfig.h"
#include "core/shareddata/QuestData.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace Corvane::Core {
/// Quests and achievements with server-confirmed progress.
class IProgressTracker : public virtual IModule {
 public:
  using ClaimFunction = std::function<Ref<IPromise<>>()>;
  using AchievementEntry = std::tuple<SharedData::AchievementConfig, SharedData::AchievementData, ClaimFunction>;
  using QuestEntry = std::tuple<SharedData::QuestConfig, SharedData::QuestData, ClaimFunction>;

  /// A reward claim failed.
  virtual HandlerList<const Error&>& OnClaimError() = 0;
  virtual HandlerList<const SharedData::AchievementData&>& OnAchievementUpdated() = 0;
  virtual HandlerList<const SharedData::QuestData&>& OnQuestUpdated() = 0;
  /// Every configured achievement with its state and its claim function.
  virtual Ref<IPromise<std::vector<AchievementEntry>>> GetAchievements() = 0;
  /// Every configured quest with its state and its claim function.
  virtual Ref<IPromise<std::vector<QuestEntry>>> GetQuests() = 0;
  virtual Ref<IPromise<>> IncrementAchievement(const std::string& id, std::int32_t amount) = 0;
  virtual Ref<IPromise<>> IncrementQuest(const std::string& id, std::int32_t amount) = 0;
  virtual Ref<IPromise<>> ClaimAchievementReward(const std::string& id) = 0;
  virtual Ref<IPromise<>> ClaimQuestReward(const std::string& id) = 0;
  virtual SharedData::ProgressItemStatus GetQuestStatus(const std::string& id) = 0;
  virtual SharedData::QuestConfig GetQuestConfig(const std::string& id) = 0;
  virtual SharedData::AchievementConfig GetAchievementConfig(const std::string& id) = 0;
  /// Time until a repeatable quest opens again.
  virtual std::chrono::seconds GetQuestCooldown(const std::string& id) = 0;
  virtual SharedData::ProgressItemStatus GetAchievementStatus(const std::string& id) = 0;
  /// Reloads the wallet balance.
  virtual void RefreshCredits() = 0;
  /// (progress, target); (-1, -1) for an id without a quest.
  virtual std::pair<std::int32_t, std::int32_t> GetQuestProgress(const std::string& id) = 0;
  /// (progress, target, step index) of the current step; (-1, -1, -1) for an id without an achievement.
  virtual std::tuple<std::int32_t, std::int32_t, std::int32_t> GetAchievementProgress(const std::string& id) = 0;
  /// A completed, unclaimed quest or achievement exists; `quest` tells whether it is a quest.
  virtual bool IsAnyRewardAvailable(bool& quest) = 0;
  /// The app's version is live on the backend.
  virtual IStatefulEvent<bool>& IsAppLive() = 0;
  /// The quest's state, or none.
  virtual std::optional<SharedData::QuestData> FindQuestData(const std::string& id) = 0;
  /// Some achievement has completed its first step.
  virtual bool AtLeastOneAchievementCompleted() = 0;
};
}  // namespace Corvane::Core
