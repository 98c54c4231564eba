/*
 * Finds a map's entry by linear search; saving edits an existing entry in place and appends only
 * when the search finds none.
 */
#include "race/records/LevelRecordData.h"

float LevelRecordData::GetTimeOfMap(int mapID) const {
  for (const MapData& entry : mapData) {
    if (entry.mapID == mapID) return entry.time;
  }
  return 0.0f;
}

void LevelRecordData::SaveTimeOfMap(int mapID, float time) {
  for (MapData& entry : mapData) {
    if (entry.mapID != mapID) continue;
    if (time < entry.time) entry.time = time;
    return;
  }
  mapData.push_back(MapData{mapID, time});
}
