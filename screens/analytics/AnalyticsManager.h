#pragma once

#include <string>
#include <vector>

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "race/bridges/IAnalyticsManager.h"

/// The game's debug analytics: a log line for each of the game's buttons and race results, the attribution
/// service's level events (logged, not sent), and progress on the rewards SDK's achievement "reach_the_level" at each
/// win. The latest created is the one in use and, while it lives, the race's analytics bridge.
class AnalyticsManager : public engine::Behaviour, public IAnalyticsManager {
  ENGINE_TYPE(AnalyticsManager)

  /// The component in use, or null.
  static AnalyticsManager* instance() { return instance_.Get(); }

  /// The SDK achievement a won race advances.
  static constexpr const char* reachTheLevelAchievement = "reach_the_level";

  /// The attribution service's event identifier of each completed level, entry n - 1 for level n (a setting).
  std::vector<std::string> adjustEventKeys;

  void Describe(engine::FieldVisitor& visitor) override {
    Behaviour::Describe(visitor);
    visitor.Field("adjustEventKeys", adjustEventKeys);
  }
  void Awake() override;
  void OnDestroy() override;

  /// "Analytic Game Win Map " + the 1-based map number; adds 1 to `reachTheLevelAchievement`, unawaited.
  void GameWinEvent(MapIndex mapID) override;
  void GameLoseEvent(MapIndex mapID) override;
  /// "Analytic CompletedLevel" + `level`, then its attribution event; levels above 100 report nothing.
  void CompletedLevel(int level) override;
  /// "adjust event fired level: " + `level` + " key: " + its identifier, for the levels the table covers.
  void SendAdjustSeasonEvents(int level);
  void FreeGoldButtonClicked() override;
  void FreeGoldButtonCompleted() override;
  void BonusRewardedButtonClicked() override;
  void BonusRewardedButtonCompleted() override;
  void WorldRecordButtonClicked();
  void PlayMapForWorldRecord() override;
  void RewardedButtonShown();
  void RewardedButtonClicked();
  void RewardedButtonCompleted();

 private:
  static inline engine::ObjectRef<AnalyticsManager> instance_;
};
