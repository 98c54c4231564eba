#pragma once

#include <vector>

#include "engine/json/JsonRecord.h"
#include "race/records/MapData.h"

/// The player's best times, at most one entry per map index; stored as {"mapData":[{"mapID":2,"time":41.3}]}.
struct LevelRecordData {
  std::vector<MapData> mapData;

  /// The time of the first entry of `mapID`; 0 when there is none.
  float GetTimeOfMap(int mapID) const;
  /// Keeps the lower of the stored and the new time; a map without an entry gets one.
  void SaveTimeOfMap(int mapID, float time);

  ENGINE_RECORD(LevelRecordData, mapData)
};
