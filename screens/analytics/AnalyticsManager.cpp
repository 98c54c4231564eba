/*
 * Turns game events into log lines, and on a won race also advances an achievement through the
 * rewards facade. Awake publishes the component in both the static reference and the race's
 * bridge, and OnDestroy withdraws it from both. A completed level is checked against a fixed cap
 * and then against the key table.
 */
#include "screens/analytics/AnalyticsManager.h"

#include <cstddef>
#include <string>

#include "engine/diagnostics/Log.h"
#include "race/bridges/Bridge.h"
#include "rewards/facade/ZentavoFacade.h"

using engine::Log;

void AnalyticsManager::Awake() {
  instance_ = this;
  Bridge<IAnalyticsManager>::Install(this);
}

void AnalyticsManager::OnDestroy() {
  // Cleared only while it still points here: if a newer component has woken since, destroying the
  // older one must leave the newer in use.
  if (instance_.Get() == this) instance_ = nullptr;
  Bridge<IAnalyticsManager>::Uninstall(this);
}

void AnalyticsManager::GameWinEvent(MapIndex mapID) {
  Log::Info("Analytic Game Win Map " + std::to_string(mapID.ToId().value));
  ZentavoSDK::ZentavoFacade::IncrementAchievement(reachTheLevelAchievement, 1);
}

void AnalyticsManager::GameLoseEvent(MapIndex mapID) {
  Log::Info("Analytic Game Lose Map " + std::to_string(mapID.ToId().value));
}

void AnalyticsManager::CompletedLevel(int level) {
  // Only the upper end is tested here, so level 0 is still logged and is then dropped by
  // SendAdjustSeasonEvents.
  if (level > 100) return;
  Log::Info("Analytic CompletedLevel" + std::to_string(level));
  SendAdjustSeasonEvents(level);
}

void AnalyticsManager::SendAdjustSeasonEvents(int level) {
  // The test for less than 1 comes first because a negative level cast to size_t would wrap to a
  // huge number. With three keys, levels 1 to 3 read entries 0 to 2 and level 4 returns; an empty
  // table rejects every level.
  if (level < 1 || static_cast<std::size_t>(level) > adjustEventKeys.size()) return;
  Log::Info("adjust event fired level: " + std::to_string(level) +
            " key: " + adjustEventKeys[static_cast<std::size_t>(level - 1)]);
}

void AnalyticsManager::FreeGoldButtonClicked() { Log::Info("Analytic FreeGoldButtonClicked"); }
void AnalyticsManager::FreeGoldButtonCompleted() { Log::Info("Analytic FreeGoldButtonCompleted"); }
void AnalyticsManager::BonusRewardedButtonClicked() { Log::Info("Analytic BonusRewardedButtonClicked"); }
void AnalyticsManager::BonusRewardedButtonCompleted() { Log::Info("Analytic BonusRewardedButtonCompleted"); }
void AnalyticsManager::WorldRecordButtonClicked() { Log::Info("Analytic WorldRecordButtonClicked"); }
void AnalyticsManager::PlayMapForWorldRecord() { Log::Info("Analytic PlayMapForWorldRecord"); }
void AnalyticsManager::RewardedButtonShown() { Log::Info("Analytic RewardedButtonShown"); }
void AnalyticsManager::RewardedButtonClicked() { Log::Info("Analytic RewardedButtonClicked"); }
void AnalyticsManager::RewardedButtonCompleted() { Log::Info("Analytic RewardedButtonCompleted"); }
