#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/core/Behaviour.h"
#include "race/tuning/TuningValues.h"

/// The game's tuning values, with their built-in defaults, and the scene component that announces them at start.
///
/// The values are process-wide statics read by the race code; nothing fetches other values, so the defaults of
/// `TuningValues` are in force unless the game changes one itself (the race flow fills the two map texts when empty,
/// the developer panel switches the theme kind). `ResetForTests()` restores every default.
class FirebaseController : public engine::Behaviour {
  ENGINE_TYPE(FirebaseController)

 private:
  static inline TuningValues values_{};

 public:
  /// The defaults (what `ResetForTests` restores).
  static const TuningValues& Defaults();

  static inline bool& ClassicModeOn = values_.ClassicModeOn;
  static inline std::string& levelInfoJson = values_.levelInfoJson;
  static inline std::string& levelWinPoints = values_.levelWinPoints;
  static inline float& CameraDistance = values_.CameraDistance;
  static inline bool& CameraTween = values_.CameraTween;
  static inline bool& ShadowOnStatus = values_.ShadowOnStatus;
  static inline bool& NewTheme = values_.NewTheme;
  static inline int& BackgroundType = values_.BackgroundType;
  static inline int& BattleRoyalePlayerCount = values_.BattleRoyalePlayerCount;
  static inline bool& IndicatorOn = values_.IndicatorOn;
  static inline int& AIStartValue = values_.AIStartValue;
  static inline int& AIIncreaseValue = values_.AIIncreaseValue;
  static inline int& AIDecreaseValue = values_.AIDecreaseValue;
  static inline bool& ShowEliminatePlayer = values_.ShowEliminatePlayer;
  static inline bool& RandomMap = values_.RandomMap;
  static inline std::string& MapIDList = values_.MapIDList;
  static inline bool& SeasonRewardedStatus = values_.SeasonRewardedStatus;
  static inline bool& InGameGold = values_.InGameGold;
  static inline int& BonusModeFrequency = values_.BonusModeFrequency;
  static inline bool& ShowLapOnBR = values_.ShowLapOnBR;
  static inline int& LapCountOnBonus = values_.LapCountOnBonus;
  static inline int& AISessionDecreaseValue = values_.AISessionDecreaseValue;
  static inline int& AIMaxValue = values_.AIMaxValue;
  static inline bool& ShowRecordOnFinishUi = values_.ShowRecordOnFinishUi;
  static inline bool& RecordOn = values_.RecordOn;
  static inline bool& ValueTaken = values_.ValueTaken;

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
