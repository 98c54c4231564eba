#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include "RaceFakes.h"
#include "RaceFixture.h"
#include "RacerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/random/Random.h"
#include "packages/spline/SplineTypes.h"
#include "race/ai/AILevels.h"
#include "race/ai/AIPlayerNew.h"
#include "race/ai/AiSkinManager.h"
#include "race/camera/CameraFollower.h"
#include "race/flow/GameManager.h"
#include "race/level/Level.h"
#include "race/levelcheck/LevelCheck.h"
#include "race/racer/Controller.h"
#include "race/racer/RaceLayers.h"
#include "race/tuning/TuningValues.h"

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

// The level check places the camera as the race does: its framing is the race scene's camera, at the distance the
// tuning sets when the game starts.
TEST_F(MapsTest, TheLevelCheckFramesTheCameraAsTheRaceSceneDoes) {
  auto scene = engine::Resources::Load<engine::Template>("Scenes/Race");
  ASSERT_TRUE(scene && scene->Root());
  const std::vector<CameraFollower*> cameras = scene->Root()->GetComponentsInChildren<CameraFollower>(true);
  ASSERT_EQ(cameras.size(), 1u);
  const CameraFraming framing;
  EXPECT_EQ(cameras[0]->height, framing.height);
  EXPECT_EQ(cameras[0]->moveDistance, framing.moveDistance);
  EXPECT_EQ(TuningValues{}.CameraDistance, framing.zDistance);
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

// A bonus level is a run for coins: a computer racer of any hardness crosses its finish line without help. (A
// bonus run races the player alone; the hardness is set here because no race flow draws one.)
class BonusLevelRunTest : public RacerFixture {
 protected:
  BonusLevelRunTest() { RegisterSplines(); }
};

TEST_F(BonusLevelRunTest, AComputerRacerOfAnyHardnessRunsEveryBonusLevelToItsFinish) {
  for (const std::string& path : LevelCheck::BonusLevelPaths()) {
    for (const int hardness : {0, 50, 100}) {
      SCOPED_TRACE(fmt::format("{} hardness {}", path, hardness));
      engine::GameObject* object = Spawn(path);
      ASSERT_NE(object, nullptr);
      level = object->GetComponent<Level>();
      Controller* racer = SpawnRacer(true);
      racer->SetAIHardness(hardness);
      StartRacing(racer, level->GetStartPosition());
      StepUntil([&] { return racer->GetLapCount() >= 1; }, 60 * 90);
      engine::Object::Destroy(racer->GetGameObject());
      engine::Object::Destroy(object);
      level = nullptr;
      Step();
    }
  }
}

// ----------------------------------------------------------------------------------------------------------------
// Whole races on the maps, started as the game starts them: the maps' race scene with its sixteen racer slots, the
// stored computer level as a returning player's store holds it, the race flow drawing every computer racer's
// hardness from it, and the player driven by the computer-racer brain at its own hardness, 0.

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif

/// One race's outcome: the events in order, how often the race ended, and the longest time a racing racer spent
/// without moving.
struct RaceRecord {
  std::vector<std::string> events;
  int finishedEvents = 0;
  double longestStill = 0.0;
  std::string stillRacer;
  std::map<int, int> laps;  // by racer slot
  /// Race seconds at which each racer completed its last lap, in order.
  std::vector<std::pair<int, double>> home;
  int racers = 0;
  double seconds = 0.0;
};

struct RaceSetup {
  std::string level;
  GameMode mode = GameMode::fixedLap;
  int aiLevel = 10;
  std::uint32_t seed = 1;
  /// Racers taking part; 0 leaves the race flow's own count.
  int racers = 0;
  /// Ends the event log with where every racer stands after the race, which shows any drift between two runs.
  bool recordPlaces = false;
  /// Called after every frame of the race, from GO to its end.
  std::function<void()> eachFrame;
};

/// Races of the race scene taking part last longer than this only when something is wrong.
constexpr double maxRaceSeconds = 300.0;
constexpr double maxStillSeconds = 12.0;

class MapRaceHarness : public RaceFixture {
 public:
  MapRaceHarness() {
    RegisterSplines();
    bridges.holdMatchmaking = true;
    Spawn("Scenes/MapsRace");
    manager = GameManager::Instance();
    Step();
  }
  void TestBody() override {}
  /// Ends the harness's engine, as the test runner would after a test.
  void Finish() { TearDown(); }

  RaceRecord Race(const RaceSetup& setup) {
    RaceRecord record;
    auto level = engine::Resources::Load<engine::Template>(setup.level);
    EXPECT_TRUE(level) << setup.level;
    if (!level || !manager) return record;
    manager->levels = {level};

    Controller* player = manager->players.front().Get();
    player->SetAutopilot(player->GetGameObject()->AddComponent<AIPlayerNew>());
    Step();
    // A returning player's store: the computer level it holds, the tuned start value applied long ago.
    AILevels::Instance().SetCurrentAILevel(setup.aiLevel);
    AILevels::Instance().SetAIStartValueTaken(true);
    manager->LoadingFinished();
    manager->defaultGameMode = setup.mode;  // the loading takes the tuned mode first
    engine::Random::Seed(setup.seed);

    bool raceStarted = false;
    double start = 0.0;
    auto started = GameManager::GameStartedEvent.SubscribeScoped([&](Level*) {
      raceStarted = true;
      start = engine::Time::CurrentTimeAsDouble();
    });
    auto slotOf = [&](const Controller* racer) {
      for (size_t i = 0; i < manager->players.size(); ++i)
        if (manager->players[i].Get() == racer) return static_cast<int>(i);
      return -1;
    };
    auto lap = Controller::LapFinishedEvent.SubscribeScoped([&](Controller* racer) {
      const int slot = slotOf(racer);
      const double at = engine::Time::CurrentTimeAsDouble() - start;
      ++record.laps[slot];
      if (racer->currentLapCount == manager->lapCount) record.home.emplace_back(slot, at);
      record.events.push_back(fmt::format("{:.2f} lap racer{} {}", at, slot, record.laps[slot]));
    });
    auto finished = GameManager::GameFinishedEvent.SubscribeScoped([&](GameMode finishedMode, int rank) {
      ++record.finishedEvents;
      record.events.push_back(fmt::format("{:.2f} finished {} rank {}", engine::Time::CurrentTimeAsDouble() - start,
                                          static_cast<int>(finishedMode), rank));
    });

    manager->StartSearching();
    if (setup.racers > 0) manager->activePlayerCount = setup.racers;
    bridges.EndMatchmaking();
    Engine().RunUntil([&] { return raceStarted; }, 600);
    EXPECT_TRUE(raceStarted) << setup.level << ": the race never started";
    if (!raceStarted) return record;
    for (const auto& racer : manager->players)
      if (Controller* r = racer.Get(); r && r->isPlayerActive) ++record.racers;

    std::map<Controller*, std::pair<engine::Vector3, double>> lastMove;
    while (record.finishedEvents == 0 && engine::Time::CurrentTimeAsDouble() - start < maxRaceSeconds) {
      if (setup.eachFrame) {
        for (int frame = 0; frame < 15; ++frame) {
          Step();
          setup.eachFrame();
        }
      } else {
        Step(15);
      }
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
          record.stillRacer = fmt::format("racer{} (hardness {:.0f}) at ({:.1f}, {:.1f}) in lap {}", i,
                                          racer->aiPlayer ? racer->aiPlayer->GetHardnessLevel() : 0.0f, at.x, at.y,
                                          racer->currentLapCount + 1);
        }
      }
    }
    record.seconds = engine::Time::CurrentTimeAsDouble() - start;
    RunSeconds(3.0);  // nothing ends the race a second time
    if (setup.recordPlaces) {
      for (size_t i = 0; i < manager->players.size(); ++i) {
        const Controller* racer = manager->players[i].Get();
        if (!racer || !racer->isPlayerActive) continue;
        const engine::Vector3 at = racer->GetTransform()->Position();
        // Adding zero prints a negative zero as zero.
        record.events.push_back(
            fmt::format("end racer{} at ({:.3f}, {:.3f}, {:.3f})", i, at.x + 0.0f, at.y + 0.0f, at.z + 0.0f));
      }
    }
    return record;
  }

  FakeBridges bridges;
  GameManager* manager = nullptr;
};

RaceRecord RaceOnce(const RaceSetup& setup) {
  MapRaceHarness harness;
  RaceRecord record = harness.Race(setup);
  harness.Finish();
  return record;
}

std::string EventLog(const RaceRecord& record) {
  std::string log;
  for (const std::string& event : record.events) log += "\n  " + event;
  return log;
}

struct MapRaceCase {
  int mapId;
  GameMode mode;
};

class MapRaceTest : public ::testing::TestWithParam<MapRaceCase> {};

TEST_P(MapRaceTest, EveryComputerLevelRacesToOneFinishWithNobodyStuck) {
  const MapRaceCase c = GetParam();
  const std::string path = fmt::format("Levels/Map{:02}", c.mapId);
  // The whole table in the plain build; under the sanitizers a slice: the easiest, a middle and the hardest level,
  // one seed, the race flow's own racer count and eight racers at the middle level.
  const std::vector<int> aiLevels = sanitized ? std::vector<int>{0, 50, 100} : std::vector<int>{0, 10, 50, 90, 100};
  const std::vector<std::uint32_t> seeds =
      sanitized ? std::vector<std::uint32_t>{1} : std::vector<std::uint32_t>{1, 2, 3};
  for (const int aiLevel : aiLevels) {
    for (const int racers : {0, 8}) {
      if (sanitized && racers == 8 && aiLevel != 50) continue;
      std::set<std::vector<std::string>> distinct;
      for (const std::uint32_t seed : seeds) {
        SCOPED_TRACE(fmt::format("{} AI level {} seed {} racers {}", path, aiLevel, seed, racers ? racers : 4));
        const RaceRecord record = RaceOnce({path, c.mode, aiLevel, seed, racers});
        const std::string log = EventLog(record);
        EXPECT_EQ(record.racers, racers ? racers : 4);
        EXPECT_EQ(record.finishedEvents, 1) << "within " << maxRaceSeconds << " s" << log;
        EXPECT_LT(record.longestStill, maxStillSeconds) << record.stillRacer << log;
        // Every racer that took part completed its first lap before the race ended; in a battle royale the last
        // one to get there is out instead.
        int finishedFirstLap = 0;
        for (int i = 0; i < record.racers; ++i) finishedFirstLap += record.laps.count(i) ? 1 : 0;
        EXPECT_GE(finishedFirstLap, c.mode == GameMode::battleRoyale ? record.racers - 1 : record.racers) << log;
        if (c.mode == GameMode::fixedLap) {
          EXPECT_EQ(record.laps.count(0) ? record.laps.at(0) : 0, 3) << "the player races every lap" << log;
        }
        distinct.insert(record.events);
      }
      // At the middle level the draws go either way: each seed races its own race. (Hard racers take every best
      // way, and a battle royale ends with the player's knock-out in the first lap, so there seeds may agree.)
      if (aiLevel == 50) {
        EXPECT_EQ(distinct.size(), seeds.size()) << path << " AI level 50: seeds gave the same race";
      }
    }
  }
}

std::vector<MapRaceCase> AllMapsInBothModes() {
  std::vector<MapRaceCase> cases;
  for (int id = 1; id <= 15; ++id) {
    cases.push_back({id, GameMode::battleRoyale});
    cases.push_back({id, GameMode::fixedLap});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Maps, MapRaceTest, ::testing::ValuesIn(AllMapsInBothModes()), [](const auto& param) {
  return fmt::format("Map{:02}{}", param.param.mapId,
                     param.param.mode == GameMode::battleRoyale ? "BattleRoyale" : "FixedLap");
});

// The race camera looks at the player through no level geometry, in whole races of the maps: every frame from GO to
// the end, the sight line from the camera to the player's centre meets no solid collider. Under the sanitizers a
// slice: the map with the highest finish (the camera's flight back to the start for the next lap) and the ladder map.
TEST(MapRaceCameraTest, TheCameraSeesThePlayerEveryFrameOfARace) {
  const std::vector<int> maps =
      sanitized ? std::vector<int>{4, 11} : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  for (const int id : maps) {
    std::map<std::string, int> hidden;
    int frames = 0;
    RaceSetup setup{fmt::format("Levels/Map{:02}", id), GameMode::fixedLap, 50, 1, 0};
    setup.eachFrame = [&] {
      const CameraFollower* camera = CameraFollower::FindOnMainCamera();
      const Controller* player = camera ? camera->player.Get() : nullptr;
      if (!player) return;
      ++frames;
      const engine::Vector3 from = camera->GetTransform()->Position();
      const engine::Vector3 to = player->GetTransform()->Position();
      engine::RaycastHit hit;
      if (engine::Physics::Raycast(from, to - from, hit, engine::Vector3::Distance(from, to), ~(1 << RaceLayers::racer),
                                   engine::QueryTriggerInteraction::Ignore)) {
        ++hidden[fmt::format("{} hides the player at ({:.1f}, {:.1f}) in state {}",
                             hit.collider->GetGameObject()->Name(), to.x, to.y, static_cast<int>(player->GetState()))];
      }
    };
    RaceOnce(setup);
    std::string text;
    for (const auto& [what, count] : hidden) text += fmt::format("\n  {} ({} frames)", what, count);
    EXPECT_GT(frames, 60 * 20) << setup.level;
    EXPECT_TRUE(hidden.empty()) << setup.level << ":" << text;
  }
}

TEST(MapRaceRepeatTest, OneSeedGivesOneRace) {
  for (const char* path : {"Levels/Map05", "Levels/Map15"}) {
    const RaceSetup setup{path, GameMode::fixedLap, 50, 7, 0};
    const std::vector<std::string> first = RaceOnce(setup).events;
    const std::vector<std::string> second = RaceOnce(setup).events;
    EXPECT_FALSE(first.empty()) << path;
    EXPECT_EQ(first, second) << path;
  }
}

// Every map raced with one seed gives the race recorded in tests/race/recorded/MapRaces.log, to the hundredth of a
// second and the millimetre: a change meant to leave races as they are (speed work above all) shows here when it
// does not. A change meant to alter races records the log anew: LEAPRUN_RECORD_RACES=1 race_tests
// --gtest_filter='MapRaceRecordTest.*' rewrites the file, and its diff goes into review with the change.
TEST(MapRaceRecordTest, EveryMapRacesAsRecorded) {
  const std::string file = std::string(LEAPRUN_SOURCE_DIR) + "/tests/race/recorded/MapRaces.log";
  const bool recording = std::getenv("LEAPRUN_RECORD_RACES") != nullptr;
  std::map<std::string, std::vector<std::string>> recorded;
  {
    std::ifstream in(file);
    ASSERT_TRUE(recording || in) << file;
    std::string line;
    std::string map;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      if (line.front() != ' ') {
        map = line;
      } else {
        recorded[map].push_back(line.substr(2));
      }
    }
  }
  // Both modes, one per map; under the sanitizers a slice: a plain map, a rope map and the longest.
  const std::vector<int> maps =
      sanitized ? std::vector<int>{1, 13, 15} : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::string log;
  for (const int id : maps) {
    const GameMode mode = id % 2 == 1 ? GameMode::fixedLap : GameMode::battleRoyale;
    const std::string key =
        fmt::format("Levels/Map{:02} {}", id, mode == GameMode::fixedLap ? "fixed-lap" : "battle-royale");
    RaceSetup setup{fmt::format("Levels/Map{:02}", id), mode, 50, 1, 0};
    setup.recordPlaces = true;
    const RaceRecord record = RaceOnce(setup);
    log += key + EventLog(record) + "\n";
    if (!recording) {
      ASSERT_TRUE(recorded.count(key)) << key << " is not in " << file;
      EXPECT_EQ(record.events, recorded.at(key)) << key << ", now:" << EventLog(record);
    }
  }
  if (recording) {
    ASSERT_FALSE(sanitized) << "record the whole table in the plain build";
    std::ofstream(file) << log;
  }
}

}  // namespace
}  // namespace race_tests
