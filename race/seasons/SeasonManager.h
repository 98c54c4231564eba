#pragma once

/// The player's season progress: the season number and the stages completed in it, kept in the key-value store.
/// One instance, created on first use of `Instance()`; the stored values are static and read through on each access.
class SeasonManager {
 public:
  static SeasonManager& Instance();

  /// Stored "CurrentSeason"; 1 on a fresh installation.
  static int CurrentSeason();
  static void SetCurrentSeason(int season);
  /// Stored "CurrentStage"; 0 on a fresh installation.
  static int CurrentStage();
  static void SetCurrentStage(int stage);

 private:
  SeasonManager() = default;
};
