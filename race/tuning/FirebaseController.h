#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/Behaviour.h"

/// The game's tuning values, with their built-in defaults, and the scene component that announces them at start.
///
/// The values are process-wide statics read by the race code; nothing fetches other values, so the defaults below
/// are in force unless the game changes one itself (the race flow fills the two map texts when empty, the developer
/// panel switches the theme kind). `ResetForTests()` restores every default.
class FirebaseController : public engine::Behaviour {
  ENGINE_TYPE(FirebaseController)

  /// Normal races are fixed-lap races instead of battle royales.
  static inline bool ClassicModeOn = false;
  /// Per-map battle-royale racer counts as a `LevelPlayerInfo` in JSON; empty means none.
  static inline std::string levelInfoJson;
  /// Comma-separated season thresholds of the stage count per season.
  static inline std::string levelWinPoints = "1,2,10000";
  /// Distance of the race camera from the track, in metres.
  static inline float CameraDistance = 30.0f;
  static inline bool CameraTween = true;
  static inline bool ShadowOnStatus = true;
  /// Themes are applied in their colour-based form.
  static inline bool NewTheme = true;
  /// 0 tiled texture, 1 one colour, 2 gradient, anything else one of the three at random.
  static inline int BackgroundType = 0;
  /// Racers of a battle royale on a map without a count of its own.
  static inline int BattleRoyalePlayerCount = 4;
  /// Racers show their rank marks.
  static inline bool IndicatorOn = true;
  /// Computer-racer level taken once when `ValueTaken` is set.
  static inline int AIStartValue = 30;
  static inline int AIIncreaseValue = 5;
  static inline int AIDecreaseValue = 5;
  static inline bool ShowEliminatePlayer = true;
  /// Maps are drawn at random instead of following `MapIDList`.
  static inline bool RandomMap = false;
  /// Comma-separated map order, as 1-based map ids.
  static inline std::string MapIDList = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15";
  /// Leaving a lost race's finish screen with Exit resets the season's stages.
  static inline bool SeasonRewardedStatus = true;
  /// Normal levels carry coins.
  static inline bool InGameGold = false;
  /// A bonus level opens every this many seasons.
  static inline int BonusModeFrequency = 2;
  static inline bool ShowLapOnBR = true;
  /// Laps of a bonus level; values not above 0 mean 2.
  static inline int LapCountOnBonus = 1;
  /// Drop of the computer-racer level at each application start after the first finished race.
  static inline int AISessionDecreaseValue = 10;
  /// Upper bound of the computer-racer level when read.
  static inline int AIMaxValue = 90;
  static inline bool ShowRecordOnFinishUi = true;
  static inline bool RecordOn = false;
  /// Values from elsewhere have been taken; cleared at every scene start and set by nothing.
  static inline bool ValueTaken = false;

  /// Restores every tuning value to its default.
  static void ResetForTests();

  /// A configuration value as the remote-configuration table holds it.
  using ConfigValue = std::variant<int, std::string>;

  /// The remote-configuration keys with their defaults (booleans as 0 or 1). Nothing reads this table; the static
  /// values above are what the game uses.
  std::map<std::string, ConfigValue> dictionarys;
  bool isFirebaseInitialized = false;

  /// At scene start: clears `ValueTaken`, then `InitializeFirebase()`.
  void Start() override;

  /// Fills `dictionarys`, marks the component initialised and runs `SetValues()`.
  void InitializeFirebase();
  /// Clears `RecordOn` and logs the values in force, one line each.
  void SetValues();
  void DisplayData() { SetValues(); }
  void DisplayAllKeys() {}
  /// The remote fetch's completion; there is no remote fetch, so it does nothing.
  void FetchComplete() {}
};
