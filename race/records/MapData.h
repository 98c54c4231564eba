#pragma once

#include "engine/json/JsonRecord.h"

/// One personal best: the map index (0-based) and the time in seconds.
struct MapData {
  int mapID = 0;
  float time = 0.0f;

  ENGINE_RECORD(MapData, mapID, time)
};
