/*
 * Records are checked from timing to display: a race's time is counted frame by frame, the best
 * one per map is kept as JSON text in PlayerPrefs, and a percentile against the world record ends
 * up as text on a map card. The best times live in the MapRecordManager singleton, which reads the
 * stored text on first use, so tests put text in the store before they ask for records. Timing
 * advances through the GameManager component's frame updates, so timed tests spawn one before they
 * step. Map indexes count from 0 while world record entries carry ids that count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RaceFixture.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/diagnostics/LogCapture.h"
#include "engine/json/JsonUtility.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/flow/GameManager.h"
#include "race/progress/GameKeys.h"
#include "race/records/MapRecordManager.h"
#include "race/records/WorldRecordData.h"

namespace race_tests {
namespace {

using engine::PlayerPrefs;

// The manager is a singleton that lives longer than a test, so it is reset on both sides: no test
// inherits cached records, and none leaves its own behind for other suites.
class RecordTest : public RaceFixture {
 protected:
  RecordTest() { MapRecordManager::ResetForTests(); }
  ~RecordTest() override { MapRecordManager::ResetForTests(); }

  // Call this before TimedRace. Without a GameManager in the scene nothing here would advance the
  // timer, and the race would end with a time of 0.
  GameManager* SpawnRaceFlow() { return engine::GameObject::Create("GameManager")->AddComponent<GameManager>(); }
  /// A race of `seconds` timed by the race flow's per-frame update, ended with `isWin`.
  void TimedRace(int mapIndex, double seconds, bool isWin) {
    MapRecordManager& records = MapRecordManager::Instance();
    records.StartTimer();
    RunSeconds(seconds);
    records.EndTimer(mapIndex, isWin);
  }
  // The raw stored text, not the manager's cached copy. An absent key also gives "", which is how
  // a test sees that nothing was written.
  static std::string Stored() { return PlayerPrefs::GetString(GameKeys::myRecords, ""); }
};

TEST_F(RecordTest, RaceFlowTimesEveryFrameAndRaisesTheTime) {
  SpawnRaceFlow();
  MapRecordManager& records = MapRecordManager::Instance();
  int raised = 0;
  float last = 0.0f;
  // The handler writes to locals by reference. The subscription is declared after them and so is
  // destroyed first, which keeps the handler from reaching dead variables.
  auto subscription = records.OnTimeChanged.SubscribeScoped([&](float time) {
    ++raised;
    last = time;
  });
  Step(10);
  EXPECT_EQ(raised, 0) << "the timer runs only once started";

  records.StartTimer();
  Step(60);
  EXPECT_EQ(raised, 60);
  // Sixty frames of a sixtieth of a second add up to 1 s. The tolerance covers the rounding of
  // sixty float additions.
  EXPECT_NEAR(records.GetLastTimeOfMap(), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(last, records.GetLastTimeOfMap());

  records.EndTimer(0, false);
  Step(30);
  EXPECT_EQ(raised, 60) << "stopped";
  EXPECT_NEAR(records.GetLastTimeOfMap(), 1.0f, 1e-4f) << "a lost race's time stays readable";
  EXPECT_EQ(Stored(), "") << "a lost race stores nothing";

  records.StartTimer();
  // No frame has run since the restart, so this shows that StartTimer itself clears the old time,
  // and an exact comparison is right.
  EXPECT_EQ(records.GetLastTimeOfMap(), 0.0f);
}

// The rows share one manager and build on each other, so their order matters: each expected best
// time depends on the races before it. Moving the 39.9 s row up would change the values of all
// rows after it.
TEST_F(RecordTest, BestTimesPerMapKeepTheLowerTime) {
  GameManager* race = SpawnRaceFlow();
  MapRecordManager& records = MapRecordManager::Instance();
  EXPECT_TRUE(records.MyRecords().mapData.empty());

  struct Race {
    int map;
    double seconds;
    bool win;
    bool bonus;
    float bestAfter;
  };
  const Race races[] = {
      {2, 41.3, true, false, 41.3f},   // first win stores
      {2, 45.0, true, false, 41.3f},   // slower keeps
      {2, 30.0, false, false, 41.3f},  // lost: nothing
      {2, 20.0, true, true, 41.3f},    // bonus level: never stored
      {2, 39.9, true, false, 39.9f},   // faster replaces
  };
  for (const Race& r : races) {
    // The flag has to be set before the race ends, because EndTimer receives only the map and the
    // result. A won 20.0 s bonus race must still leave 41.3 s in place.
    race->isBonusMode = r.bonus;
    TimedRace(r.map, r.seconds, r.win);
    // 41.3 s is 2478 whole frames, so the time is exact but for rounding. The tolerance is less
    // than one frame (about 0.017 s), so timing one frame too many or too few fails.
    EXPECT_NEAR(records.MyRecords().GetTimeOfMap(2), r.bestAfter, 0.01f) << r.seconds << " s";
  }
  // The faster time replaced the value in the existing entry; a second entry for map 2 would make
  // this 2.
  EXPECT_EQ(records.MyRecords().mapData.size(), 1u);

  race->isBonusMode = false;
  TimedRace(0, 10.0, true);
  LevelRecordData stored = engine::JsonUtility::FromJson<LevelRecordData>(Stored());
  ASSERT_EQ(stored.mapData.size(), 2u);
  // Entries stay in the order in which the maps were first won, not sorted by id, so map 2 comes
  // before map 0.
  EXPECT_EQ(stored.mapData[0].mapID, 2);
  EXPECT_EQ(stored.mapData[1].mapID, 0);
  EXPECT_NEAR(stored.GetTimeOfMap(0), 10.0f, 0.02f);
  // A map without an entry reads as 0, which stands for "no time" rather than for a perfect one.
  EXPECT_EQ(stored.GetTimeOfMap(5), 0.0f);
}

TEST_F(RecordTest, StoredRecordsAreReadOnceAndInTheRecordForm) {
  PlayerPrefs::SetString(GameKeys::myRecords, R"({"mapData":[{"mapID":2,"time":41.3}]})");
  MapRecordManager& records = MapRecordManager::Instance();
  EXPECT_FLOAT_EQ(records.MyRecords().GetTimeOfMap(2), 41.3f);
  // This write goes around the manager, so the cached 41.3 s must survive it.
  PlayerPrefs::SetString(GameKeys::myRecords, R"({"mapData":[]})");
  EXPECT_FLOAT_EQ(records.MyRecords().GetTimeOfMap(2), 41.3f) << "read once per run";

  LevelRecordData data;
  data.SaveTimeOfMap(2, 41.3f);
  records.SetMyRecords(data);
  // The whole text is compared, which pins the field names, their order and the short form of the
  // number: 41.3 and not the longer digits of the nearest float.
  EXPECT_EQ(Stored(), R"({"mapData":[{"mapID":2,"time":41.3}]})");

  // The reset drops the cached records, so the next MyRecords call reads the store again and meets
  // the broken text.
  MapRecordManager::ResetForTests();
  PlayerPrefs::SetString(GameKeys::myRecords, "{not json");
  EXPECT_TRUE(MapRecordManager::Instance().MyRecords().mapData.empty()) << "an unreadable text starts empty";
}

TEST_F(RecordTest, PercentileAgainstTheWorldRecord) {
  WorldRecordData table;
  // Ids 1 and 3 belong to map indexes 0 and 2. Id 2 is left out on purpose, so that index 1 has no
  // record.
  table.worldRecordData = {{1, 30.0f, 0.0f}, {3, 60.0f, 0.0f}};
  struct Case {
    int mapIndex;
    float time;
    float percentile;
    float shown;
  };
  // The percentile is 100 − 100 / (time / record)^1.65. For 40 s against 30 s the ratio 1.333
  // gives about 1.607, and 100 − 62.2 is about 37.8. For 25 s the ratio is below 1, the quotient
  // is about 135 and the result is about −35.
  const float slower = 100.0f - 100.0f / std::pow(40.0f / 30.0f, 1.65f);
  const float faster = 100.0f - 100.0f / std::pow(25.0f / 30.0f, 1.65f);
  const Case cases[] = {
      {0, 40.0f, slower, slower},  // about 37.8
      {0, 30.0f, 0.0f, 0.0f},      // equal to the record
      {0, 300.0f, 100.0f - 100.0f / std::pow(10.0f, 1.65f), 100.0f - 100.0f / std::pow(10.0f, 1.65f)},
      {0, 25.0f, faster, 0.0f},  // faster: negative, shown clamped
      {0, 0.0f, 0.0f, 0.0f},     // no time
      {2, 120.0f, 100.0f - 100.0f / std::pow(2.0f, 1.65f), 100.0f - 100.0f / std::pow(2.0f, 1.65f)},
  };
  for (const Case& c : cases) {
    const float value = table.GetPercentageOfPersonalRecord(c.mapIndex, c.time);
    EXPECT_NEAR(value, c.percentile, 1e-3f) << "map " << c.mapIndex << " time " << c.time;
    EXPECT_NEAR(WorldRecordData::ShownPercentage(value), c.shown, 1e-3f);
  }
  EXPECT_NEAR(slower, 37.8f, 0.05f);
  EXPECT_LT(faster, 0.0f);
  // The shown value is limited at both ends: negative values become 0 and anything above 100
  // becomes 100.
  EXPECT_EQ(WorldRecordData::ShownPercentage(118.99f), 100.0f);

  EXPECT_FLOAT_EQ(table.GetWorldRecordDataOfMap(2), 60.0f) << "index 2 is map id 3";
  EXPECT_EQ(table.GetWorldRecordDataOfMap(1), 0.0f);
  EXPECT_EQ(table.GetPercentageOfPersonalRecord(1, 50.0f), 0.0f);
  EXPECT_EQ(table.GetPercentageOfPersonalRecord(1, 50.0f), 0.0f);
  int warnings = 0;
  for (const engine::LogEntry& entry : Logs().Entries()) {
    // The number in the message is the map index 1, not the id 2 that was looked up. Both entries
    // come from the percentage calls; the direct lookup of the same map adds none with this text.
    if (entry.level == engine::LogLevel::Warning && entry.message == "MapID: 1 world record not found") ++warnings;
  }
  EXPECT_EQ(warnings, 2) << "one warning per call";
}

TEST_F(RecordTest, ShippedWorldRecordTableCoversTheMapOrder) {
  auto table = engine::Resources::LoadChecked<WorldRecordData>("Configs/WorldRecords");
  ASSERT_TRUE(table);
  for (int index = 0; index < 15; ++index) {
    // The record must be above 0 before the next check means anything, since a missing entry also
    // gives a percentage of 0.
    const float record = table->GetWorldRecordDataOfMap(index);
    EXPECT_GT(record, 0.0f) << "map index " << index;
    // A time equal to the record has a ratio of exactly 1, so the result is exactly 0 and needs no
    // tolerance.
    EXPECT_EQ(table->GetPercentageOfPersonalRecord(index, record), 0.0f);
  }
}

}  // namespace
}  // namespace race_tests

#include "engine/canvas/Text.h"
#include "race/records/RecordFormat.h"
#include "race/records/RecordMapItem.h"

namespace race_tests {
namespace {

TEST(RecordFormatTest, TwoDigitAndOptionalDecimals) {
  struct Case {
    float value;
    const char* twoDigits;
    const char* optional;
  };
  // TwoDigits pads the whole part to two places and keeps two decimals; longer whole parts are not
  // cut. Optional drops trailing zeros and a lone leading zero, so 0.5 gives ".5", and a value
  // that rounds to 0, such as 0.004, gives an empty string.
  for (const Case& c : {Case{5.5f, "05.50", "5.5"}, Case{0.0f, "00.00", ""}, Case{0.5f, "00.50", ".5"},
                        Case{12.5f, "12.50", "12.5"}, Case{41.3f, "41.30", "41.3"}, Case{37.805f, "37.81", "37.81"},
                        Case{100.0f, "100.00", "100"}, Case{0.004f, "00.00", ""}, Case{123.456f, "123.46", "123.46"}}) {
    EXPECT_EQ(RecordFormat::TwoDigits(c.value), c.twoDigits) << c.value;
    EXPECT_EQ(RecordFormat::Optional(c.value), c.optional) << c.value;
  }
}

TEST_F(RecordTest, MapCardShowsTheTimesAndTheClampedPercentile) {
  GameManager* race = SpawnRaceFlow();
  race->worldRecord = std::make_shared<WorldRecordData>();
  // Id 3 is the record of map index 2, the map this card shows.
  race->worldRecord->worldRecordData = {{3, 30.0f, 0.0f}};
  engine::GameObject* card = engine::GameObject::Create("Card");
  auto* item = card->AddComponent<RecordMapItem>();
  auto label = [&](const char* name) {
    return engine::GameObject::Create(name, card->GetTransform())->AddComponent<engine::Text>();
  };
  item->worldRecordSecond = label("World");
  item->personalRecordSecond = label("Personal");
  item->percentage = label("Percent");
  item->mapTitle = label("Title");
  item->lockImage = engine::GameObject::Create("Lock", card->GetTransform());

  item->SetItem(2, 2, nullptr, false, nullptr);
  EXPECT_EQ(item->mapTitle->GetText(), "Map 3");
  EXPECT_EQ(item->worldRecordSecond->GetText(), "30.00");
  // Without a personal time both the time and the percentile show a dash, so a player cannot take
  // a 0 for a result.
  EXPECT_EQ(item->personalRecordSecond->GetText(), "-");
  EXPECT_EQ(item->percentage->GetText(), "-");
  EXPECT_TRUE(item->lockImage->ActiveSelf());

  LevelRecordData records;
  records.SaveTimeOfMap(2, 40.0f);
  MapRecordManager::Instance().SetMyRecords(records);
  item->UpdateValues();
  EXPECT_EQ(item->personalRecordSecond->GetText(), "40.00");
  EXPECT_EQ(item->percentage->GetText(), "%37.79");

  // SaveTimeOfMap above created this entry, so index 0 exists. The changed records have to be
  // handed to the manager again before the card reads them.
  records.mapData[0].time = 25.0f;  // faster than the record
  MapRecordManager::Instance().SetMyRecords(records);
  item->UpdateValues();
  EXPECT_EQ(item->percentage->GetText(), "%") << "clamped to 0, which the format shows as nothing";

  // Index 7 would need id 8, which the table lacks. The missing record reads as 0 and is formatted
  // as a number, unlike a missing personal time, which gets a dash.
  item->mapID = 7;  // no world-record entry
  item->UpdateValues();
  EXPECT_EQ(item->worldRecordSecond->GetText(), "00.00");
}

}  // namespace
}  // namespace race_tests
