#pragma once

#include <string>

/// Every tuning value of the game with its built-in default, each written once here. `FirebaseController` holds
/// the values in force and names each field as one of its statics.
struct TuningValues {
  /// Normal races are fixed-lap races instead of battle royales.
  bool ClassicModeOn = false;
  /// Per-map battle-royale racer counts as a `LevelPlayerInfo` in JSON; empty means none.
  std::string levelInfoJson;
  /// Comma-separated season thresholds of the stage count per season.
  std::string levelWinPoints = "1,2,10000";
  /// Distance of the race camera from the track, in metres.
  float CameraDistance = 30.0f;
  bool CameraTween = true;
  bool ShadowOnStatus = true;
  /// Themes are applied in their colour-based form.
  bool NewTheme = true;
  /// 0 tiled texture, 1 one colour, 2 gradient, anything else one of the three at random.
  int BackgroundType = 0;
  /// Racers of a battle royale on a map without a count of its own.
  int BattleRoyalePlayerCount = 4;
  /// Racers show their rank marks.
  bool IndicatorOn = true;
  /// Computer-racer level taken once when `ValueTaken` is set.
  int AIStartValue = 30;
  int AIIncreaseValue = 5;
  int AIDecreaseValue = 5;
  bool ShowEliminatePlayer = true;
  /// Maps are drawn at random instead of following `MapIDList`.
  bool RandomMap = false;
  /// Comma-separated map order, as 1-based map ids.
  std::string MapIDList = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  /// Leaving a lost race's finish screen with Exit resets the season's stages.
  bool SeasonRewardedStatus = true;
  /// Normal levels carry coins.
  bool InGameGold = false;
  /// A bonus level opens every this many seasons.
  int BonusModeFrequency = 2;
  bool ShowLapOnBR = true;
  /// Laps of a bonus level; values not above 0 mean 2.
  int LapCountOnBonus = 1;
  /// Drop of the computer-racer level at each application start after the first finished race.
  int AISessionDecreaseValue = 10;
  /// Upper bound of the computer-racer level when read.
  int AIMaxValue = 90;
  bool ShowRecordOnFinishUi = true;
  bool RecordOn = false;
  /// Values from elsewhere have been taken; cleared at every scene start and set by nothing.
  bool ValueTaken = false;
};
