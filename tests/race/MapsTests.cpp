#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <sstream>
#include "RaceFlowFixture.h"
#include "RacerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/spline/SplineTypes.h"
#include "race/ai/AIPlayerNew.h"
#include "race/ai/AiSkinManager.h"
#include "race/levelcheck/LevelCheck.h"

namespace race_tests {
namespace {

void RegisterSplines() {
  engine::TypeRegistry& registry = engine::TypeRegistry::Current();
  if (!registry.Find("Spline")) packages::spline::RegisterSplineTypes(registry);
}

// ----------------------------------------------------------------------------------------------------------------
// The shipped maps as data.

class MapsTest : public RaceFixture {
 protected:
  MapsTest() { RegisterSplines(); }

  /// The component types used in the level at `path`, with how often each occurs.
  static std::map<std::string, int> ComponentTypes(const std::string& path) {
    std::map<std::string, int> types;
    auto level = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(level && level->Root()) << path;
    if (!level || !level->Root()) return types;
    for (engine::Component* component : level->Root()->GetComponentsInChildren<engine::Component>(true))
      ++types[std::string(component->TypeName())];
    return types;
  }
};

TEST_F(MapsTest, EveryMapAndBonusLevelPassesTheLevelCheck) {
  ASSERT_EQ(LevelCheck::MapPaths().size(), 15u);
  for (const std::string& path : LevelCheck::ShippedLevelPaths()) {
    std::string problems;
    for (const LevelIssue& issue : LevelCheck::CheckTemplate(path)) problems += "\n  " + issue.ToString();
    EXPECT_TRUE(problems.empty()) << problems;
  }
}

TEST_F(MapsTest, EveryObstacleKindAppearsInAtLeastTwoMapsAndTheFirstMapsTeachOnlyJumps) {
  const std::vector<std::string> kinds = {"Ramp",           "SlidePlatform",  "Trampoline",   "Teleport",
                                          "ForceArea",      "SpeedArea",      "FlipPlatform", "BreakForce",
                                          "DirectionCheck", "LadderPlatform", "Zipline",      "AirBootsPlatform",
                                          "PolePlatform",   "SwingRotate",    "RopeSpawn",    "MovingPlatform"};
  const std::set<std::string> traversal = {"LadderPlatform", "Zipline",      "AirBootsPlatform", "PolePlatform",
                                           "SwingRotate",    "RopeSpawn",    "Trampoline",       "Teleport",
                                           "Ramp",           "SlidePlatform"};
  std::map<std::string, int> mapsWith;
  const std::vector<std::string> maps = LevelCheck::MapPaths();
  for (size_t i = 0; i < maps.size(); ++i) {
    const std::map<std::string, int> types = ComponentTypes(maps[i]);
    for (const auto& [type, count] : types) ++mapsWith[type];
    EXPECT_EQ(types.count("Level"), 1u) << maps[i];
    EXPECT_GE(types.count("TriggerInfo"), 1u) << maps[i] << " has no computer-racer hints";
    EXPECT_GE(types.count("CoinPath"), 1u) << maps[i] << " has no coin paths";
    if (i < 4) {
      for (const std::string& kind : traversal) EXPECT_EQ(types.count(kind), 0u) << maps[i] << " uses " << kind;
    }
  }
  for (const std::string& kind : kinds) EXPECT_GE(mapsWith[kind], 2) << kind;
}

TEST_F(MapsTest, ComputerRacerLooksAndNamesLeaveEveryRacerAFreeChoice) {
  // Four computer racers at most; the player's shirt may be one of the pool's textures too.
  constexpr size_t computerRacers = 4;
  engine::GameObject* looks = Spawn("Racers/AiLooks");
  ASSERT_NE(looks, nullptr);
  auto* skins = looks->GetComponent<AiSkinManager>();
  ASSERT_NE(skins, nullptr);
  for (const auto* pool : {&skins->skins, &skins->colors}) {
    std::set<const engine::Texture2D*> distinct;
    for (const auto& texture : *pool) {
      EXPECT_NE(texture, nullptr);
      distinct.insert(texture.get());
    }
    EXPECT_GT(distinct.size(), computerRacers + 1);
  }

  auto names = engine::Resources::Load<engine::TextAsset>("Racers/AiNames");
  ASSERT_TRUE(names);
  std::istringstream lines(names->Text());
  std::set<std::string> distinct;
  std::string name;
  while (std::getline(lines, name)) {
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 12u) << name << " does not fit the name label";
    EXPECT_TRUE(distinct.insert(name).second) << name << " twice";
  }
  EXPECT_GE(distinct.size(), 3 * computerRacers);
}

// A bonus level is a run for coins: a hardness-100 computer racer crosses its finish line without help.
class BonusLevelRunTest : public RacerFixture {
 protected:
  BonusLevelRunTest() { RegisterSplines(); }
};

TEST_F(BonusLevelRunTest, AComputerRacerRunsEveryBonusLevelToItsFinish) {
  for (const std::string& path : LevelCheck::BonusLevelPaths()) {
    SCOPED_TRACE(path);
    engine::GameObject* object = Spawn(path);
    ASSERT_NE(object, nullptr);
    level = object->GetComponent<Level>();
    Controller* racer = SpawnRacer(true);
    racer->SetAIHardness(100);
    StartRacing(racer, level->GetStartPosition());
    StepUntil([&] { return racer->GetLapCount() >= 1; }, 60 * 90);
    engine::Object::Destroy(racer->GetGameObject());
    engine::Object::Destroy(object);
    level = nullptr;
    Step();
  }
}

// ----------------------------------------------------------------------------------------------------------------
// Whole races on the maps: the race scene's five racers, the player driven by the computer-racer brain.

/// One race's outcome: the events in order, how often the race ended, and the longest time a racing racer spent
/// without moving.
struct RaceRecord {
  std::vector<std::string> events;
  int finishedEvents = 0;
  double longestStill = 0.0;
  std::string stillRacer;
  std::map<int, int> laps;  // by racer index
  int racers = 0;
  double seconds = 0.0;
};

class MapRaceHarness : public RaceFlowFixture {
 public:
  MapRaceHarness() {
    RegisterSplines();
    manager->LoadingFinished();
  }
  void TestBody() override {}
  /// Ends the harness's engine, as the test runner would after a test.
  void Finish() { TearDown(); }

  RaceRecord Race(const std::string& path, GameMode mode, double maxSeconds = 400.0) {
    RaceRecord record;
    auto level = engine::Resources::Load<engine::Template>(path);
    EXPECT_TRUE(level) << path;
    if (!level) return record;
    manager->levels = {level};
    manager->defaultGameMode = mode;

    Controller* player = Racer(0);
    auto* brain = player->GetGameObject()->AddComponent<AIPlayerNew>();
    player->SetAutopilot(brain);
    Step();

    bool raceStarted = false;
    auto started = GameManager::GameStartedEvent.SubscribeScoped([&](Level*) {
      raceStarted = true;
      for (const auto& racer : manager->players)
        if (Controller* r = racer.Get()) {
          if (AIPlayerNew* ai = r->aiPlayer.Get()) ai->SetAIHardnessLevel(100);
        }
    });
    auto lap = Controller::LapFinishedEvent.SubscribeScoped([&](Controller* racer) {
      int index = 0;
      for (size_t i = 0; i < manager->players.size(); ++i)
        if (manager->players[i].Get() == racer) index = static_cast<int>(i);
      ++record.laps[index];
      record.events.push_back(
          fmt::format("{:.2f} lap racer{} {}", engine::Time::CurrentTimeAsDouble(), index, record.laps[index]));
    });
    auto finished = GameManager::GameFinishedEvent.SubscribeScoped([&](GameMode finishedMode, int rank) {
      ++record.finishedEvents;
      record.events.push_back(fmt::format("{:.2f} finished {} rank {}", engine::Time::CurrentTimeAsDouble(),
                                          static_cast<int>(finishedMode), rank));
    });

    manager->StartSearching();
    Engine().RunUntil([&] { return raceStarted; }, 600);
    EXPECT_TRUE(raceStarted) << path << ": the race never started";
    if (!raceStarted) return record;
    const double start = engine::Time::CurrentTimeAsDouble();
    for (const auto& racer : manager->players)
      if (Controller* r = racer.Get(); r && r->isPlayerActive) ++record.racers;

    std::map<Controller*, std::pair<engine::Vector3, double>> lastMove;
    while (record.finishedEvents == 0 && engine::Time::CurrentTimeAsDouble() - start < maxSeconds) {
      Step(15);
      const double now = engine::Time::CurrentTimeAsDouble();
      for (size_t i = 0; i < manager->players.size(); ++i) {
        Controller* racer = manager->players[i].Get();
        if (!racer || !racer->isPlayerActive || !racer->isGamePlaying) continue;
        const engine::Vector3 at = racer->GetTransform()->Position();
        auto [entry, inserted] = lastMove.try_emplace(racer, at, now);
        if (inserted || engine::Vector3::Distance(entry->second.first, at) > 1.0f) {
          entry->second = {at, now};
        } else if (now - entry->second.second > record.longestStill) {
          record.longestStill = now - entry->second.second;
          record.stillRacer = fmt::format("racer{} at ({:.1f}, {:.1f})", i, at.x, at.y);
        }
      }
    }
    record.seconds = engine::Time::CurrentTimeAsDouble() - start;
    RunSeconds(3.0);  // nothing ends the race a second time
    return record;
  }
};

struct MapRaceCase {
  GameMode mode;
  const char* name;
};

class MapRaceTest : public ::testing::TestWithParam<MapRaceCase> {};

TEST_P(MapRaceTest, EveryMapRacesToOneFinishWithNobodyStuckAndTheComputerRacersFinishing) {
  const MapRaceCase c = GetParam();
  for (const std::string& path : LevelCheck::MapPaths()) {
    SCOPED_TRACE(path);
    MapRaceHarness harness;
    const RaceRecord record = harness.Race(path, c.mode);
    harness.Finish();
    std::string log;
    for (const std::string& event : record.events) log += "\n  " + event;
    EXPECT_EQ(record.finishedEvents, 1) << log;
    EXPECT_LT(record.longestStill, 12.0) << record.stillRacer << log;
    // Every racer that took part completed its first lap before the race ended; in a battle royale the last one
    // to get there is out instead.
    int finishedFirstLap = 0;
    for (int i = 0; i < record.racers; ++i) finishedFirstLap += record.laps.count(i) ? 1 : 0;
    EXPECT_GE(finishedFirstLap, c.mode == GameMode::battleRoyale ? record.racers - 1 : record.racers) << log;
    EXPECT_EQ(record.laps.count(0) ? record.laps.at(0) : 0, 3) << "the autopiloted player races every lap" << log;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, MapRaceTest,
                         ::testing::Values(MapRaceCase{GameMode::battleRoyale, "BattleRoyale"},
                                           MapRaceCase{GameMode::fixedLap, "FixedLap"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(MapRaceRepeatTest, TwoRunsWithOneSeedGiveTheSameEventLog) {
  for (const char* path : {"Levels/Map05", "Levels/Map15"}) {
    std::vector<std::string> first;
    std::vector<std::string> second;
    {
      MapRaceHarness harness;
      first = harness.Race(path, GameMode::fixedLap).events;
      harness.Finish();
    }
    {
      MapRaceHarness harness;
      second = harness.Race(path, GameMode::fixedLap).events;
      harness.Finish();
    }
    EXPECT_FALSE(first.empty()) << path;
    EXPECT_EQ(first, second) << path;
  }
}

}  // namespace
}  // namespace race_tests
