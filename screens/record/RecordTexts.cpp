/*
 * Turns record table lookups into label strings; a null table is allowed and reads as 0, so
 * callers need no check.
 */
#include "screens/record/RecordTexts.h"

#include "race/records/RecordFormat.h"
#include "race/records/WorldRecordData.h"

namespace GameUI {

std::string WorldRecordText(const WorldRecordData* table, int map) {
  const float record = table ? table->GetWorldRecordDataOfMap(map) : 0.0f;
  return record > 0.0f ? RecordFormat::TwoDigits(record) : "-";
}

std::string PercentileText(const WorldRecordData* table, int map, float time) {
  // 0 also stands in without a table, and goes through the same clamping and formatting.
  const float percentile = table ? table->GetPercentageOfPersonalRecord(map, time) : 0.0f;
  return "%" + RecordFormat::Optional(WorldRecordData::ShownPercentage(percentile));
}

}  // namespace GameUI
