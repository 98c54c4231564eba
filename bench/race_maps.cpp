// Whole races on each map of the default map order, headless on the tick clock: the race scene's racers in a
// fixed-lap race, the player driven by the computer-racer brain. Reports simulated race seconds per wall-clock second
// (one core) and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include "app/common/RaceSession.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "race/ai/AIPlayerNew.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace {

struct RaceOutcome {
  double raceSeconds = 0.0;
  bool finished = false;
};

/// One race; only the race itself is timed, not building the engine, the session and the scene.
RaceOutcome RaceMap(int mapId, benchmark::State& state) {
  state.PauseTiming();
  RaceOutcome outcome;
  {
    engine::Engine engine(engine::Engine::Settings{});
    const leaprun_app::RaceSession session;
    auto scene = engine::Resources::LoadChecked<engine::Template>("Scenes/Race");
    engine::Instantiate(*scene);
    GameManager* manager = GameManager::Instance();
    manager->levels = {engine::Resources::LoadChecked<engine::Template>(fmt::format("Levels/Map{:02}", mapId))};
    engine.Step();
    Controller* player = manager->players.front().Get();
    player->SetAutopilot(player->GetGameObject()->AddComponent<AIPlayerNew>());
    engine.Step();

    // The matchmaking screen's part: start the race at once.
    auto search = GameManager::StartSearchingEvent.SubscribeScoped([manager] { manager->StartGame(); });
    double startedAt = -1.0;
    auto started = GameManager::GameStartedEvent.SubscribeScoped([&](Level*) {
      startedAt = engine::Time::CurrentTimeAsDouble();
      for (const auto& racer : manager->players)
        if (Controller* r = racer.Get())
          if (AIPlayerNew* brain = r->aiPlayer.Get()) brain->SetAIHardnessLevel(100);
    });
    auto finished = GameManager::GameFinishedEvent.SubscribeScoped([&](GameMode, int) { outcome.finished = true; });
    manager->LoadingFinished();
    manager->defaultGameMode = GameMode::fixedLap;  // the loading takes the tuned mode first
    state.ResumeTiming();
    manager->StartSearching();
    engine.RunUntil([&] { return startedAt >= 0.0; }, 600);
    engine.RunUntil([&] { return outcome.finished; }, 60 * 400);
    state.PauseTiming();
    outcome.raceSeconds = startedAt >= 0.0 ? engine::Time::CurrentTimeAsDouble() - startedAt : 0.0;
  }  // the session resets the race's state and removes its store, then the engine goes
  state.ResumeTiming();
  return outcome;
}

void BM_WholeRaceOnMap(benchmark::State& state) {
  const int mapId = static_cast<int>(state.range(0));
  double simulated = 0.0;
  bool allFinished = true;
  for (auto _ : state) {
    const RaceOutcome outcome = RaceMap(mapId, state);
    simulated += outcome.raceSeconds;
    allFinished = allFinished && outcome.finished;
  }
  state.counters["simulated_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["race_s"] = simulated / static_cast<double>(state.iterations());
  state.counters["finished"] = allFinished ? 1.0 : 0.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_WholeRaceOnMap)->DenseRange(1, 15)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
