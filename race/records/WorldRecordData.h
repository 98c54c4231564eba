#pragma once

#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"
#include "race/records/MapWorldRecordData.h"

/// The world-record table, a data asset ("Configs/WorldRecords"). Its operations take a map index (0-based) and use
/// the entry whose 1-based `mapID` is index + 1.
class WorldRecordData : public engine::ScriptableObject {
 public:
  std::vector<MapWorldRecordData> worldRecordData;

  /// The world record of the map index in seconds; 0 when the table has none.
  float GetWorldRecordDataOfMap(int mapID) const;
  /// How a time rates against the map's world record: 0 for a time ≤ 0, else 100 − 100 / (time / record)^1.65 — 0
  /// at the record, towards 100 for slower times, negative for faster ones (screens clamp it when they show it, see
  /// `ShownPercentage`). A map without an entry logs a warning and gives 0.
  float GetPercentageOfPersonalRecord(int mapID, float time) const;
  /// The percentile as a screen shows it: clamped to [0, 100], so beating the record reads as 100.
  static float ShownPercentage(float percentile);

  ENGINE_RECORD(WorldRecordData, worldRecordData)

 private:
  const MapWorldRecordData* Find(int mapIndex) const;
};
