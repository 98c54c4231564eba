// The level check the race runs when it loads a level: its cost on each map of the default map order, beside the
// cost of loading the same level file, so the check's share of a level load reads as a ratio.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <memory>
#include <string>

#include "app/common/RaceSession.h"
#include "engine/assets/AssetSource.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Engine.h"
#include "race/levelcheck/LevelCheck.h"

namespace {

std::string MapPath(int mapId) { return fmt::format("Levels/Map{:02}", mapId); }

void BM_LevelCheck(benchmark::State& state) {
  engine::Engine engine(engine::Engine::Settings{});
  const leaprun_app::RaceSession session;
  const auto level = engine::Resources::LoadChecked<engine::Template>(MapPath(static_cast<int>(state.range(0))));
  std::size_t issues = 0;
  for (auto _ : state) issues += LevelCheck::Check(*level->Root(), level->Path()).size();
  state.counters["issues"] = static_cast<double>(issues) / static_cast<double>(state.iterations());
}

/// Reading and building the level file, as a first load does (the templates it uses stay cached).
void BM_LevelLoad(benchmark::State& state) {
  engine::Engine engine(engine::Engine::Settings{});
  const leaprun_app::RaceSession session;
  const std::string path = MapPath(static_cast<int>(state.range(0)));
  engine::Resources::LoadChecked<engine::Template>(path);
  const engine::AssetSource source{engine::Resources::Root() / (path + ".json"), path, path.substr(7)};
  for (auto _ : state) {
    std::shared_ptr<engine::Template> level = engine::TemplateLoader::Load(source);
    benchmark::DoNotOptimize(level.get());
    state.PauseTiming();
    level.reset();
    engine.Step();  // the template's objects go
    state.ResumeTiming();
  }
}

BENCHMARK(BM_LevelCheck)->DenseRange(1, LevelCheck::mapCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelLoad)->DenseRange(1, LevelCheck::mapCount)->Unit(benchmark::kMillisecond);

}  // namespace
