#pragma once

#include <functional>

#include "engine/events/Event.h"
#include "engine/events/ScopedSubscription.h"
#include "race/flow/GameMode.h"
#include "race/flow/UserActionOnFinish.h"
#include "race/seasons/GameFinishState.h"

/// The player's season progress: the season number and the stages completed in it, kept in the key-value store.
/// A won normal race completes a stage; reaching the season's stage count completes the season at once in storage
/// (next season, stage 0, the map marked completed), and the completion is announced when the player confirms it on
/// the finish screen. One instance, created on first use of `Instance()`; the stored values are static and read
/// through on each access.
class SeasonManager {
 public:
  static SeasonManager& Instance();

  /// A completed season was confirmed; the argument is the new season number.
  engine::Event<int> OnSeasonCompleted;
  /// A stage was completed; the argument is the new stage count.
  engine::Event<int> OnStageCompleted;
  /// The season's stages were reset after a lost race.
  engine::Event<int> OnSeasonFailed;
  /// A normal race's result has been processed.
  engine::Event<GameMode, int> OnGameFinishProcessed;
  /// The result of the last normal race, for the finish screen.
  ::GameFinishState GameFinishState = ::GameFinishState::Failed;

  /// Stored "CurrentSeason"; 1 on a fresh installation.
  static int CurrentSeason();
  static void SetCurrentSeason(int season);
  /// Stored "CurrentStage"; 0 on a fresh installation.
  static int CurrentStage();
  static void SetCurrentStage(int stage);
  /// Stages needed in the current season, by the race flow's thresholds (the default ones without a race flow).
  int StageCountInCurrentSeason() const;

  /// Follows the race flow's finish and loading events; called by the race flow at scene start (again replaces).
  void Initialize();
  /// Rolls a stage count at or over the season's count into the following seasons, announcing each.
  void OnGameLoaded();
  /// Turns a race result into progress; bonus levels and world-record runs are ignored.
  void OnGameFinished(GameMode gameMode, int rank);
  void CompleteStage();
  void FinishSeason();
  /// With the tuning flag `SeasonRewardedStatus`: stage back to 0 and `OnSeasonFailed`; otherwise nothing.
  void FailSeason();
  /// From the next frame on, once the stored finish-screen choice is no longer `Nothing`, calls `callback` with it
  /// (when set) and stores `Nothing` again.
  void WaitForUserAction(std::function<void(UserActionOnFinish)> callback);
  /// The choice after a lost race: `Exit` fails the season; any choice but `Nothing` ends the listening.
  void OnPlayerFailed(UserActionOnFinish userAction);

  /// Drops every listener and subscription.
  void ResetForTests();

 private:
  SeasonManager() = default;

  engine::ScopedSubscription gameFinished_;
  engine::ScopedSubscription gameLoaded_;
};
