#pragma once

#include <string>

class WorldRecordData;

namespace GameUI {

/// The map's world record as "00.00", or "-" when the table has none for map index `map`.
std::string WorldRecordText(const WorldRecordData* table, int map);
/// "%" followed by the percentile of `time` on map index `map` as "##.##", clamped to [0, 100].
std::string PercentileText(const WorldRecordData* table, int map, float time);

}  // namespace GameUI
