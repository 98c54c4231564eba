// Whole races on the maps, headless on the tick clock, for the figures the maps are tuned by: per map and computer
// level, the median race time and how often each racer won over a run of seeds. The player is driven by the
// computer-racer brain (at its own hardness, 0) and the computer racers take their hardness from `AILevels` as the
// race flow draws it. Not a timed benchmark: it prints a table.
//
//   bench_map_race_figures [--maps 1-15] [--levels 10,50,90] [--seeds 20] [--mode laps|battle-royale]
//                          [--racers K] [--verbose]
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/RaceSession.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "race/ai/AILevels.h"
#include "race/ai/AIPlayerNew.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace {

// What the command line sets, with the defaults of a run without arguments. `Race` takes the mode,
// the racer count and the two printing switches from here; the ranges of maps, levels and seeds
// are walked by `main`.
struct Options {
  int firstMap = 1;
  int lastMap = 15;
  std::vector<int> levels = {10, 50, 90};
  int seeds = 20;
  GameMode mode = GameMode::fixedLap;
  int racers = 0;  // 0: the race flow's own count
  bool verbose = false;
  int trace = -1;  // slot whose position and state are printed every quarter second
};

// What one race yields. The defaults are what remains when nothing happened: not finished, winner
// unknown, no spread.
struct Outcome {
  bool finished = false;
  double seconds = 0.0;
  /// Slot of the first racer home (fixed laps) or the last one standing (battle royale); -1 when unknown.
  int winner = -1;
  /// Seconds between the first and the last finisher of a fixed-lap race.
  double spread = 0.0;
  // Longest time in seconds that one racer stayed within 1 unit of its last noted place, over all
  // racers of the race; `stillAt` describes that racer as it was at the sample that set the
  // figure.
  double longestStill = 0.0;
  std::string stillAt;
};

// Runs one race from scratch: a new engine seeded with `seed`, the race scene, and the map as the
// sole level. The events are static and their handlers capture locals by reference, so the scoped
// subscriptions are declared after those locals and end before them.
Outcome Race(const Options& options, int mapId, int aiLevel, std::uint64_t seed) {
  Outcome outcome;
  engine::Engine::Settings settings;
  settings.randomSeed = seed;
  engine::Engine engine(settings);
  const leaprun_app::RaceSession session;
  auto scene = engine::Resources::LoadChecked<engine::Template>("Scenes/MapsRace");
  engine::Instantiate(*scene);
  GameManager* manager = GameManager::Instance();
  // The level list is replaced before the first step, so the manager's first frame already runs
  // with this map alone.
  manager->levels = {engine::Resources::LoadChecked<engine::Template>(fmt::format("Levels/Map{:02}", mapId))};
  engine.Step();
  // Slot 0 is the player, which is why a winner of 0 in the table means the player.
  Controller* player = manager->players.front().Get();
  player->SetAutopilot(player->GetGameObject()->AddComponent<AIPlayerNew>());
  engine.Step();

  // As a returning player's store holds it: the level taken, the start value applied long ago.
  AILevels::Instance().SetCurrentAILevel(aiLevel);
  AILevels::Instance().SetAIStartValueTaken(true);
  // Stands in for the search for opponents: the race starts as soon as searching does. The racer
  // count has to be set before `StartGame`; with `racers` at 0 the manager's own count is left as
  // it is.
  auto search = GameManager::StartSearchingEvent.SubscribeScoped([&] {
    if (options.racers > 0) manager->activePlayerCount = options.racers;
    manager->StartGame();
  });
  // Negative means not started yet; the wait below ends once the start event has stored a time.
  double startedAt = -1.0;
  auto started =
      GameManager::GameStartedEvent.SubscribeScoped([&](Level*) { startedAt = engine::Time::CurrentTimeAsDouble(); });
  std::vector<double> homeAt;
  // The event comes for laps before the last one too, so a racer counts as home when its lap count
  // equals the race's. With 3 laps, counts 1 and 2 are passed over. Times are added in order of
  // arrival, which makes the front the winner's and the back the last finisher's.
  auto lap = Controller::LapFinishedEvent.SubscribeScoped([&](Controller* racer) {
    if (racer->currentLapCount != manager->lapCount) return;
    homeAt.push_back(engine::Time::CurrentTimeAsDouble());
    if (options.verbose) fmt::print("    home {:.2f} {}\n", homeAt.back() - startedAt, racer->playerName);
  });
  auto finished = GameManager::GameFinishedEvent.SubscribeScoped([&](GameMode, int) { outcome.finished = true; });
  manager->LoadingFinished();
  manager->defaultGameMode = options.mode;  // the loading takes the tuned mode first
  manager->StartSearching();
  engine.RunUntil([&] { return startedAt >= 0.0; }, 600);

  // Per racer, the last noted place and when it was noted.
  std::map<Controller*, std::pair<engine::Vector3, double>> lastMove;
  // A race still open after 400 seconds of engine time is given up, and `finished` stays false.
  while (!outcome.finished && engine::Time::CurrentTimeAsDouble() - startedAt < 400.0) {
    // The finish is noticed at the end of a batch of frames, so the elapsed time taken after the
    // loop can run up to one batch past it. Tracing shortens the batch for denser lines.
    engine.RunFrames(options.trace >= 0 ? 5 : 15);
    const double now = engine::Time::CurrentTimeAsDouble();
    if (options.trace >= 0 && now - startedAt < 400.0) {
      // `at` throws when the traced slot is not among the players.
      const Controller* traced = manager->players.at(static_cast<size_t>(options.trace)).Get();
      const engine::Vector3 at = traced->GetTransform()->Position();
      fmt::print("    {:6.2f} ({:6.2f}, {:5.2f}) state {} lap {}\n", now - startedAt, at.x, at.y,
                 static_cast<int>(traced->playerState), traced->currentLapCount);
    }
    for (size_t i = 0; i < manager->players.size(); ++i) {
      Controller* racer = manager->players[i].Get();
      if (!racer || !racer->isPlayerActive || !racer->isGamePlaying) continue;
      const engine::Vector3 at = racer->GetTransform()->Position();
      auto [entry, inserted] = lastMove.try_emplace(racer, at, now);
      // The note moves only after more than 1 unit of net distance, so creeping or jittering
      // counts as standing still. Noted at 10 s, then 0.4 away at 12 s and 0.9 away at 14 s gives
      // 4 s still; 1.2 away at 15 s starts a new note.
      if (inserted || engine::Vector3::Distance(entry->second.first, at) > 1.0f) {
        entry->second = {at, now};
      } else if (now - entry->second.second > outcome.longestStill) {
        outcome.longestStill = now - entry->second.second;
        outcome.stillAt = fmt::format("slot {} h {:.0f} lap {} at ({:.1f}, {:.1f}) state {}", i,
                                      racer->aiPlayer ? racer->aiPlayer->GetHardnessLevel() : -1.0f,
                                      racer->currentLapCount, at.x, at.y, static_cast<int>(racer->playerState));
      }
    }
  }
  outcome.seconds = engine::Time::CurrentTimeAsDouble() - startedAt;
  if (!manager->finishedPlayers.empty()) {
    // The list is in finishing order: its front won a fixed-lap race, its back outlasted the
    // others in a battle royale.
    const Controller* first = options.mode == GameMode::fixedLap ? manager->finishedPlayers.front().Get()
                                                                 : manager->finishedPlayers.back().Get();
    for (size_t i = 0; i < manager->players.size(); ++i)
      if (manager->players[i].Get() == first) outcome.winner = static_cast<int>(i);
  }
  // Takes two finishers: home at 40.0 and 43.5 gives 3.5, a lone finisher leaves 0.
  if (homeAt.size() >= 2) outcome.spread = homeAt.back() - homeAt.front();
  // A fixed-lap race is timed by its winner; a battle royale ends with the player's own finish.
  if (options.mode == GameMode::fixedLap && !homeAt.empty()) outcome.seconds = homeAt.front() - startedAt;
  return outcome;
}

// Splits at commas: "10,50" gives 10 and 50. The bound is `<=` so that the field after the last
// comma is read too; an empty field becomes 0, so "10," gives 10 and 0, and an empty text gives a
// single 0.
std::vector<int> ParseList(std::string_view text) {
  std::vector<int> values;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    values.push_back(std::atoi(std::string(text.substr(from, comma - from)).c_str()));
    from = comma + 1;
  }
  return values;
}

// Sorts its own copy, so the caller's order is kept. An even count takes the mean of the middle
// two: 40, 42, 47, 50 gives 44.5. No values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option at the end of the line gets an empty value, which reads as 0 for the numeric ones.
    const char* value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--maps") {
      const std::string text = value;
      // "3-5" runs maps 3 to 5; "7" without a dash runs map 7 alone.
      const size_t dash = text.find('-');
      options.firstMap = std::atoi(text.substr(0, dash).c_str());
      options.lastMap = dash == std::string::npos ? options.firstMap : std::atoi(text.substr(dash + 1).c_str());
      ++i;
    } else if (arg == "--levels") {
      options.levels = ParseList(value);
      ++i;
    } else if (arg == "--seeds") {
      options.seeds = std::atoi(value);
      ++i;
    } else if (arg == "--mode") {
      // Any value other than "battle-royale" selects fixed laps.
      options.mode = std::string_view(value) == "battle-royale" ? GameMode::battleRoyale : GameMode::fixedLap;
      ++i;
    } else if (arg == "--racers") {
      options.racers = std::atoi(value);
      ++i;
    } else if (arg == "--trace") {
      options.trace = std::atoi(value);
      ++i;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }

  fmt::print(
      "mode {}, {} seeds per cell; time = median race seconds (fixed laps: of the winner), spread = median "
      "first-to-last finisher "
      "seconds, wins by slot (0 = player)\n",
      options.mode == GameMode::fixedLap ? "laps" : "battle royale", options.seeds);
  for (int map = options.firstMap; map <= options.lastMap; ++map) {
    for (const int level : options.levels) {
      std::vector<double> times;
      std::vector<double> spreads;
      std::map<int, int> wins;
      int unfinished = 0;
      double worstStill = 0.0;
      std::string worstAt;
      // Each cell runs the same seeds, 1 to N, so rows differ by map and level and not by the draw
      // of seeds.
      for (int seed = 1; seed <= options.seeds; ++seed) {
        const Outcome outcome = Race(options, map, level, static_cast<std::uint64_t>(seed));
        if (options.verbose)
          fmt::print("  map {} level {} seed {}: {} {:.2f} s winner {} spread {:.2f} still {:.1f} s {}\n", map, level,
                     seed, outcome.finished ? "finished" : "UNFINISHED", outcome.seconds, outcome.winner,
                     outcome.spread, outcome.longestStill, outcome.stillAt);
        if (!outcome.finished) ++unfinished;
        // Unfinished races enter the medians as well, with the time they had reached or their
        // winner's; the UNFINISHED count in the row tells how many there were.
        times.push_back(outcome.seconds);
        spreads.push_back(outcome.spread);
        // Races without a known winner are counted under -1, which the ordered map prints first,
        // as in "-1:1 0:12 2:7".
        ++wins[outcome.winner];
        if (outcome.longestStill > worstStill) {
          worstStill = outcome.longestStill;
          worstAt = outcome.stillAt;
        }
      }
      std::string winText;
      for (const auto& [slot, count] : wins) winText += fmt::format(" {}:{}", slot, count);
      // The last two parts appear only when there is something to look at: an unfinished race, or
      // a racer still for more than 12 seconds.
      fmt::print("Map{:02} level {:3}: time {:6.1f} spread {:5.2f} wins{}{}{}\n", map, level, Median(times),
                 Median(spreads), winText, unfinished ? fmt::format("  UNFINISHED {}", unfinished) : "",
                 worstStill > 12.0 ? fmt::format("  still {:.1f} s {}", worstStill, worstAt) : "");
      // Shows each row as soon as its cell is done, even when the output goes to a file or pipe.
      std::fflush(stdout);
    }
  }
  return 0;
}
