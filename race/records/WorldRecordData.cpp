/*
 * Searches the world-record table and rates a personal time against it. Both lookups go through
 * Find, which turns the caller's 0-based index into the table's 1-based id.
 */
#include "race/records/WorldRecordData.h"

#include <algorithm>
#include <cmath>

#include "engine/diagnostics/Log.h"

const MapWorldRecordData* WorldRecordData::Find(int mapIndex) const {
  for (const MapWorldRecordData& entry : worldRecordData) {
    if (entry.mapID == mapIndex + 1) return &entry;
  }
  return nullptr;
}

float WorldRecordData::GetWorldRecordDataOfMap(int mapID) const {
  const MapWorldRecordData* entry = Find(mapID);
  return entry ? entry->worldRecord : 0.0f;
}

float WorldRecordData::GetPercentageOfPersonalRecord(int mapID, float time) const {
  const MapWorldRecordData* entry = Find(mapID);
  if (!entry) {
    engine::Log::Warning("MapID: {} world record not found", mapID);
    return 0.0f;
  }
  if (time <= 0.0f) return 0.0f;
  // Twice the record gives 2^1.65, about 3.138, and 100 - 100 / 3.138 is about 68.1. A time equal
  // to the record gives 100 - 100 = 0.
  return 100.0f - 100.0f / std::pow(time / entry->worldRecord, 1.65f);
}

float WorldRecordData::ShownPercentage(float percentile) {
  if (!(percentile > 0.0f)) return 0.0f;  // negatives and a NaN from a zero record
  return std::min(percentile, 100.0f);
}
