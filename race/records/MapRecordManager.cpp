/*
 * Measures race time frame by frame and keeps the best times, held in memory and written back as
 * JSON. StartTimer zeroes the clock, MyUpdate advances it, and EndTimer stops it and decides
 * whether the time is stored. The records load lazily: the first lookup reads the store and later
 * ones use the held copy.
 */
#include "race/records/MapRecordManager.h"

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/JsonError.h"
#include "engine/json/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/flow/GameManager.h"
#include "race/progress/GameKeys.h"

namespace {
std::unique_ptr<MapRecordManager>& Slot() {
  static std::unique_ptr<MapRecordManager> instance;
  return instance;
}
}  // namespace

MapRecordManager& MapRecordManager::Instance() {
  std::unique_ptr<MapRecordManager>& slot = Slot();
  if (!slot) slot.reset(new MapRecordManager());
  return *slot;
}

void MapRecordManager::ResetForTests() { Slot().reset(); }

LevelRecordData& MapRecordManager::MyRecords() {
  if (_myRecords) return *_myRecords;
  const std::string text = engine::PlayerPrefs::GetString(GameKeys::myRecords, "");
  if (!text.empty()) {
    try {
      _myRecords = engine::JsonUtility::FromJson<LevelRecordData>(text);
    } catch (const engine::JsonError& error) {
      // A failed parse leaves the optional empty, so the fallback below fills it and later calls
      // do not parse the text again. The stored text itself stays until the next save.
      engine::Log::Warning("stored records do not read ({}); starting empty", error.what());
    }
  }
  if (!_myRecords) _myRecords = LevelRecordData{};
  return *_myRecords;
}

void MapRecordManager::SetMyRecords(const LevelRecordData& records) {
  _myRecords = records;
  engine::PlayerPrefs::SetString(GameKeys::myRecords, engine::JsonUtility::ToJson(*_myRecords));
}

void MapRecordManager::StartTimer() {
  timerActive = true;
  timer = 0.0f;
}

void MapRecordManager::MyUpdate() {
  if (!timerActive) return;
  timer += engine::Time::DeltaTime();
  OnTimeChanged.Raise(timer);
}

void MapRecordManager::EndTimer(int currentMapID, bool isWin) {
  timerActive = false;
  GameManager* race = GameManager::Instance();
  if (!isWin || (race && race->IsInBonusMode())) return;
  LevelRecordData& records = MyRecords();
  const float best = records.GetTimeOfMap(currentMapID);
  // 0 stands for no entry, so a first win is stored whatever its time. With a best of 41.3, a 40.9
  // replaces it and another 41.3 does not.
  if (best <= 0.0f || timer < best) {
    records.SaveTimeOfMap(currentMapID, timer);
    SetMyRecords(records);
  }
  engine::Log::Info("mapID: {} finished time: {} --- recordTime: {}", currentMapID, timer, best);
  engine::Log::Info("myrecords: {}", engine::JsonUtility::ToJson(records));
}
