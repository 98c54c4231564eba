#pragma once

#include "engine/json/JsonRecord.h"

/// The world record of one map.
struct MapWorldRecordData {
  /// The map's 1-based id.
  int mapID = 0;
  /// Seconds.
  float worldRecord = 0.0f;
  /// Kept with the table; nothing reads it.
  float ourTime = 0.0f;

  ENGINE_RECORD(MapWorldRecordData, mapID, worldRecord, ourTime)
};
