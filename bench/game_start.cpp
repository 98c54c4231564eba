// How fast the game reaches its main menu, and what one frame of the menu costs.
//
// BM_ProcessStartToMainMenuDrawn starts the shipped program as a player does (`leaprun game --window`, on a throwaway
// store, with --quit-at-menu) and times from just before the process is started to the line it prints once its first
// frame with the main menu is drawn: the program's loading, the window, the renderer, the game scene and the loading
// panel's start of the rewards SDK. It needs an X display with GL 3.3 and is skipped without one.
// BM_MenuFrameUpdate builds the game scene headless and times one engine step while the main menu is shown (the
// screens, the race scene behind them and the season bar running, nothing searched yet).
// The figures are taken from a Release build with Mesa's software GL under Xvfb, in one line:
//   LIBGL_ALWAYS_SOFTWARE=1 SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1024x1024x24"
//   <release build>/bench/bench_game_start --benchmark_repetitions=9 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/common/GameScreen.h"
#include "app/common/RaceSession.h"
#include "engine/canvas/Screen.h"
#include "engine/core/Engine.h"

extern char** environ;

namespace {

/// Runs the game until its main menu is drawn; the seconds from the start of the process to the line that says so,
/// or a negative number (with `error`) when it never says so.
double SecondsToMainMenu(std::string& error) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    error = "no pipe";
    return -1.0;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::string program = LEAPRUN_GAME_PROGRAM;
  std::string game = "game", window = "--window", fresh = "--fresh-store", quit = "--quit-at-menu";
  char* argv[] = {program.data(), game.data(), window.data(), fresh.data(), quit.data(), nullptr};
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  double seconds = -1.0;
  if (spawned == 0) {
    std::string output;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
      output.append(buffer, static_cast<size_t>(got));
      if (output.find("main menu drawn") != std::string::npos) {
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        break;
      }
    }
    if (seconds < 0.0) error = "the game never drew its main menu: " + output;
    int status = 0;
    waitpid(child, &status, 0);
  } else {
    error = "cannot start " + program;
  }
  close(pipeFds[0]);
  return seconds;
}

void BM_ProcessStartToMainMenuDrawn(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display: run under xvfb-run");
    return;
  }
  for (auto _ : state) {
    std::string error;
    const double seconds = SecondsToMainMenu(error);
    if (seconds < 0.0) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_ProcessStartToMainMenuDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MenuFrameUpdate(benchmark::State& state) {
  engine::Engine::Settings settings;
  settings.randomSeed = 1;
  engine::Engine engine(settings);
  engine::Screen::SetSize(540, 960);
  std::string error;
  {
    leaprun_app::RaceSession session;
    if (!session.RegisterGameScene("Scenes/MapsRace", false, error) || !session.StartGame(engine, true, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (!engine.RunUntil([] { return leaprun_app::ShownScreen() == leaprun_app::GameScreen::MainMenu; }, 600)) {
      state.SkipWithError("the main menu never showed");
      return;
    }
    engine.RunSeconds(1.0);
    for (auto _ : state) engine.Step();
  }
  engine.Step();
}
BENCHMARK(BM_MenuFrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
