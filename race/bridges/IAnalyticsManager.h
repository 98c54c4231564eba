#pragma once

#include "race/flow/MapNumbers.h"

/// The game's analytics hooks.
class IAnalyticsManager {
 public:
  virtual ~IAnalyticsManager() = default;

  /// A completed season; levels above 100 report nothing.
  virtual void CompletedLevel(int level) = 0;
  virtual void PlayMapForWorldRecord() = 0;
  /// The main menu's record button.
  virtual void WorldRecordButtonClicked() = 0;
  /// The store's free-gold button: pressed, and its advert paid out.
  virtual void FreeGoldButtonClicked() = 0;
  virtual void FreeGoldButtonCompleted() = 0;
  /// The bonus result's race-again button: pressed, and its advert paid out.
  virtual void BonusRewardedButtonClicked() = 0;
  virtual void BonusRewardedButtonCompleted() = 0;
  /// A won / lost normal race on the map (reported as its 1-based number).
  virtual void GameWinEvent(MapIndex mapID) = 0;
  virtual void GameLoseEvent(MapIndex mapID) = 0;
};
