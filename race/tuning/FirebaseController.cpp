/*
 * Sets up the tuning component at scene start: Start clears the taken flag, then
 * InitializeFirebase fills the key table and ends in SetValues, which logs the values in force.
 * The table belongs to each component, while the logged values are process-wide statics, and
 * nothing is copied from one to the other.
 */
#include "race/tuning/FirebaseController.h"

#include <string_view>

#include "engine/diagnostics/Log.h"

namespace {

std::string_view BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

const TuningValues& FirebaseController::Defaults() {
  // Created on the first call and kept apart from `values_`, so changes made by the game do not
  // reach it.
  static const TuningValues defaults{};
  return defaults;
}

// Assigns into the existing object, so the public references bound to its fields stay valid and
// see the defaults at once.
void FirebaseController::ResetForTests() { values_ = TuningValues{}; }

void FirebaseController::Start() {
  ValueTaken = false;
  InitializeFirebase();
}

void FirebaseController::InitializeFirebase() {
  // Replaces the whole map, so a repeated call also discards changed or added entries. Numbers are
  // stored as int, the only numeric type of ConfigValue.
  dictionarys = {
      {"ClassicModeOn", 0},
      {"LevelInfo", std::string()},
      {"LevelWinPoints", Defaults().levelWinPoints},
      {"CameraDistance", 30},
      {"CameraTween", 1},
      {"ShadowOn", 1},
      {"NewTheme", 1},
      {"BackgroundType", 0},
      {"IndicatorOn", 0},
      {"AIStartValue", 30},
      {"AIIncreaseValue", 5},
      {"AIDecreaseValue", 5},
      {"ShowEliminatePlayer", 1},
      {"RandomMap", 0},
      {"MapIDList", Defaults().MapIDList},
      {"BR_PlayerCount", 4},
      {"SeasonRewardedStatus", 1},
      {"InGameGold", 0},
      {"BonusModeFrequency", 2},
      {"ShowLapOnBR", 0},
      {"LapCountOnBonus", 1},
      {"AISessionDecreaseValue", 10},
      {"AIMaxValue", 90},
      {"ShowRecordOnFinishUi", 1},
      {"RecordOn", 0},
      {"InterstitialCooldown", 30},
  };
  engine::Log::Info("RemoteConfig configured and ready!");
  isFirebaseInitialized = true;
  SetValues();
}

void FirebaseController::SetValues() {
  // Each call switches `RecordOn` off, including calls through DisplayData.
  RecordOn = false;
  engine::Log::Info("ClassicModeOn: {}", BoolText(ClassicModeOn));
  engine::Log::Info("LevelInfo: {}", levelInfoJson);
  engine::Log::Info("LevelWinPoints: {}", levelWinPoints);
  engine::Log::Info("ShadowOn: {}", BoolText(ShadowOnStatus));
  engine::Log::Info("Background Type: {}", BackgroundType);
  engine::Log::Info("NewTheme: {}", BoolText(NewTheme));
  engine::Log::Info("level win points: {}", levelWinPoints);
  engine::Log::Info("random map: {}", BoolText(RandomMap));
  engine::Log::Info("map id list: {}", MapIDList);
  engine::Log::Info("InGameGold: {}", BoolText(InGameGold));
  engine::Log::Info("BonusModeFrequency: {}", BonusModeFrequency);
  engine::Log::Info("AISessionDecreaseValue: {}", AISessionDecreaseValue);
  engine::Log::Info("AIMaxValue: {}", AIMaxValue);
}
