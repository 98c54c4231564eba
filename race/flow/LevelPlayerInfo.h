#pragma once

#include <vector>

#include "engine/json/JsonRecord.h"
#include "race/flow/MapNumbers.h"

/// The battle-royale racer count of one map.
struct LevelInfo {
  /// The map's 1-based id, as the tuning text writes it.
  int mapID = 0;
  int playerCount = 0;
  ENGINE_RECORD(LevelInfo, mapID, playerCount)

  LevelInfo() = default;
  LevelInfo(MapId id, int count) : mapID(id.value), playerCount(count) {}
  MapId Id() const { return MapId(mapID); }
};

/// Per-map racer counts, the JSON form of the tuning text `levelInfoJson`:
/// {"levelInfos":[{"mapID":3,"playerCount":5}]}.
struct LevelPlayerInfo {
  std::vector<LevelInfo> levelInfos;
  ENGINE_RECORD(LevelPlayerInfo, levelInfos)
};
