// Frame time of the game's race at 540 x 960. The maps' race scene (map 1 races first) is built as the drawn game
// builds it: the full type registry, a fresh key-value store, the game screens with their matchmaking,
// the race camera, the sun (casting the shipped soft shadows), the race view with the pieces' models and coins, and the
// theme's sky; the player's racer is on autopilot. The race runs five seconds past its countdown before anything is
// timed, so the racers are moving and the live ranking is working. The update (one engine step with no renderer at
// all), the drawing of one frame and the whole frame (a step that draws) are timed apart. Each repetition builds the
// race again from the same seed and times a fixed number of frames, so all repetitions time the same frames of the
// same race. The drawing needs an X display with GL 3.3; without one those
// benchmarks are skipped. The figures are taken from a Release build with Mesa's software GL under Xvfb, in one line:
//   LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x1024x24"
//   <release build>/bench/bench_race_frame --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/RaceSession.h"
#include "engine/canvas/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectRef.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Vector3.h"
#include "engine/render/gl/Renderer.h"
#include "engine/render/gl/Window.h"
#include "race/flow/GameManager.h"
#include "race/racer/Controller.h"

namespace {

constexpr double kSecondsIntoRace = 5.0;
/// Frames the stepping benchmarks time: ten seconds of racing for the update, three for the whole frame.
constexpr int kUpdateFrames = 600;
constexpr int kWholeFrames = 180;
constexpr int kRenderFrames = 120;

struct RacerAt {
  engine::ObjectRef<Controller> racer;
  engine::Vector3 position;
};

/// The running race and everything around it, destroyed in reverse order: the renderer before the race's objects,
/// the session (which resets the race's process-wide state) before its engine.
class RunningRace {
 public:
  /// Builds the race, drawn into a hidden 540 x 960 window when `drawn`, and runs it `kSecondsIntoRace` past the
  /// countdown. Check `Error()` afterwards.
  /// `racers` above 0 races that many racers instead of the mode's own count (the scene has sixteen slots).
  explicit RunningRace(bool drawn, int racers = 0) : engine_(Settings()), window_(drawn ? OpenWindow() : nullptr) {
    if (drawn) {
      if (!window_) return;
      renderer_ = std::make_unique<engine::Renderer>(engine_, window_.get());
      if (!renderer_->IsActive()) {
        error_ = "cannot draw in the window: " + renderer_->Error();
        return;
      }
    } else {
      engine::Screen::SetSize(540, 960);
    }
    if (!session_.RegisterScene("Scenes/MapsRace", true, error_)) return;
    double startedAt = -1.0;
    const engine::ScopedSubscription started = GameManager::GameStartedEvent.SubscribeScoped(
        [&startedAt](Level*) { startedAt = engine::Time::CurrentTimeAsDouble(); });
    const engine::ScopedSubscription searching = GameManager::StartSearchingEvent.SubscribeScoped([racers] {
      if (GameManager* manager = GameManager::Instance(); manager && racers > 0) manager->activePlayerCount = racers;
    });
    if (!session_.StartRace(engine_, true, error_)) return;
    if (!engine_.RunUntil([&startedAt] { return startedAt >= 0.0; }, 60 * 30)) {
      error_ = "the race never started";
      return;
    }
    engine_.RunSeconds(kSecondsIntoRace);
    startedAt_ = startedAt;
  }

  /// Empty when the race runs; else why it does not.
  const std::string& Error() const { return error_; }
  engine::Engine& GetEngine() { return engine_; }
  engine::Renderer* GetRenderer() { return renderer_.get(); }
  engine::Window* GetWindow() { return window_.get(); }
  /// Seconds since the countdown ended.
  double RaceSeconds() const { return engine::Time::CurrentTimeAsDouble() - startedAt_; }

  /// Where each racer taking part is now.
  static std::vector<RacerAt> RacerPositions() {
    std::vector<RacerAt> positions;
    if (GameManager* manager = GameManager::Instance()) {
      for (const auto& entry : manager->players) {
        if (Controller* racer = entry.Get(); racer && racer->PlayerIsActive()) {
          positions.push_back({entry, racer->GetTransform()->Position()});
        }
      }
    }
    return positions;
  }

 private:
  static engine::Engine::Settings Settings() {
    engine::Engine::Settings settings;
    settings.randomSeed = 1;
    return settings;
  }

  std::unique_ptr<engine::Window> OpenWindow() {
    setenv("SDL_VIDEODRIVER", "x11", 0);  // measure under X (Xvfb), not SDL's display-less driver
    engine::Window::Options options;
    options.hidden = true;
    std::string error;
    auto window = engine::Window::Open(options, &error);
    if (!window) error_ = "cannot open a window: " + error;
    return window;
  }

  std::string error_;
  double startedAt_ = -1.0;
  engine::Engine engine_;
  std::unique_ptr<engine::Window> window_;
  leaprun_app::RaceSession session_;
  std::unique_ptr<engine::Renderer> renderer_;
};

/// How many racers took part when `before` was taken and how many of them have moved since, and how far into the
/// race the timed frames ended.
void CountRacing(benchmark::State& state, const RunningRace& race, const std::vector<RacerAt>& before) {
  int moved = 0;
  for (const RacerAt& then : before) {
    if (Controller* racer = then.racer.Get()) {
      if ((racer->GetTransform()->Position() - then.position).Magnitude() > 0.5f) ++moved;
    }
  }
  state.counters["racers"] = static_cast<double>(before.size());
  state.counters["racers_moved"] = moved;
  state.counters["race_s"] = race.RaceSeconds();
}

// One engine step of the running race (physics, racers, computer racers' brains, live ranking, race camera,
// collider view) with no renderer, so nothing is drawn. The argument is the number of racers: 4 is what a lap race
// takes, 8 the crowd the frame budget is set for.
void BM_RaceUpdate(benchmark::State& state) {
  engine::Log::SetStderrMuted(true);
  RunningRace race(false, static_cast<int>(state.range(0)));
  if (!race.Error().empty()) {
    state.SkipWithError(race.Error().c_str());
    return;
  }
  const std::vector<RacerAt> before = RunningRace::RacerPositions();
  for (auto _ : state) race.GetEngine().Step();
  CountRacing(state, race, before);
}
BENCHMARK(BM_RaceUpdate)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->Iterations(kUpdateFrames);

// Drawing one frame of the race as it stands, waiting for the GL to finish.
void BM_RaceRender(benchmark::State& state) {
  engine::Log::SetStderrMuted(true);
  RunningRace race(true);
  if (!race.Error().empty()) {
    state.SkipWithError(race.Error().c_str());
    return;
  }
  engine::Renderer& renderer = *race.GetRenderer();
  for (auto _ : state) {
    renderer.RenderFrame();
    renderer.WaitIdle();
  }
  const engine::Renderer::FrameStats& frame = renderer.LastFrame();
  state.counters["draw_calls"] = frame.meshDrawCalls + frame.shadowDrawCalls + frame.uiDrawCalls;
  state.counters["mesh_draws"] = frame.meshDrawCalls;
  state.counters["shadow_draws"] = frame.shadowDrawCalls;
  state.counters["ui_draws"] = frame.uiDrawCalls;
  state.SetLabel(race.GetWindow()->GlRenderer());
}
BENCHMARK(BM_RaceRender)->Unit(benchmark::kMillisecond)->Iterations(kRenderFrames);

// The whole frame: the engine step, drawing in its render phase.
void BM_RaceWholeFrame(benchmark::State& state) {
  engine::Log::SetStderrMuted(true);
  RunningRace race(true);
  if (!race.Error().empty()) {
    state.SkipWithError(race.Error().c_str());
    return;
  }
  const std::vector<RacerAt> before = RunningRace::RacerPositions();
  for (auto _ : state) {
    race.GetEngine().Step();
    race.GetRenderer()->WaitIdle();
  }
  CountRacing(state, race, before);
}
BENCHMARK(BM_RaceWholeFrame)->Unit(benchmark::kMillisecond)->Iterations(kWholeFrames);

}  // namespace
