#pragma once

#include <optional>

#include "engine/events/Event.h"
#include "race/records/LevelRecordData.h"

/// Times each race from GO to the player's finish and keeps the player's best time per map index in the key-value
/// store under "MyRecords". One instance per process, made on first use.
class MapRecordManager {
 public:
  static MapRecordManager& Instance();
  /// Forgets the instance (and so the loaded records); the next `Instance()` reads the store again.
  static void ResetForTests();

  /// Raised every frame the timer runs, with the time so far in seconds.
  engine::Event<float> OnTimeChanged;

  /// The records, read from the store once per run (an absent, empty or unreadable text gives an empty list).
  LevelRecordData& MyRecords();
  /// Holds `records` and stores their JSON text.
  void SetMyRecords(const LevelRecordData& records);

  /// Restarts the timer at 0.
  void StartTimer();
  /// Called every frame by the race flow: while running, adds the frame time and raises `OnTimeChanged`.
  void MyUpdate();
  /// Stops the timer; a won race outside bonus levels stores the time when it beats the map's best (or is its first).
  void EndTimer(int currentMapID, bool isWin);
  /// The time of the last (or current) race in seconds.
  float GetLastTimeOfMap() const { return timer; }
  bool IsTimerActive() const { return timerActive; }

 private:
  MapRecordManager() = default;

  std::optional<LevelRecordData> _myRecords;
  bool timerActive = false;
  float timer = 0.0f;
};
