#pragma once

#include "core/modules/ModuleConfig.h"
#include "core/shareddata/AchievementConfig.h"
#include "core/shareddata/QuestConfig.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::ProgressTracker {
/// The progress tracker's settings; at run time its copy is overwritten from the title data of the same name.
class ProgressTrackerConfig : public Core::ModuleConfig {
 public:
  std::vector<SharedData::AchievementConfig> achievements;
  std::vector<SharedData::QuestConfig> quests;
  /// Text keys of the notification that a quest is ready again.
  std::string questNotificationMessageKey = "daily_quest_notification_msg";
  std::string questNotificationDescKey = "daily_quest_notification_desc";
  /// Seconds; a quest's remaining cooldown must be longer for a notification.
  std::int32_t minDelayToShowQuestNotification = 300;
  /// Seconds of real time between two automatic syncs; 0 switches them off.
  std::int32_t configSyncFrequencySeconds = 300;
  /// Ask the backend whether this version of the app is live.
  bool checkLiveVersion = true;

  ENGINE_RECORD_DERIVED(ProgressTrackerConfig, Core::ModuleConfig, achievements, quests, questNotificationMessageKey,
                        questNotificationDescKey, minDelayToShowQuestNotification, configSyncFrequencySeconds,
                        checkLiveVersion)
};
}  // namespace Corvane::ProgressTracker
