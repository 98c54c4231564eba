// How fast the game reaches its main menu, and what one frame of the menu costs.
//
// BM_ProcessStartToMainMenuDrawn starts the shipped program as a returning player does (`leaprun game --window
// --quit-at-menu` on a data folder of its own, where a first headless start accepted the privacy policy) and times
// from just before the process is started to the line it prints once its first frame with the main menu is drawn:
// the program's loading, the window, the renderer, the embedded backend, the game scene and the loading panel's
// start of the rewards SDK with its login. It needs an X display with GL 3.3 and is skipped without one.
// BM_MenuFrameUpdate builds the game scene headless and times one engine step while the main menu is shown (the
// screens, the race scene behind them and the season bar running, the SDK started, nothing searched yet).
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
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/common/GameScreen.h"
#include "app/common/RaceSession.h"
#include "engine/canvas/Screen.h"
#include "engine/core/Engine.h"
#include "engine/storage/PlayerPrefs.h"

extern char** environ;

namespace {

/// A data folder, removed at the end of the run.
struct DataFolder {
  std::string path;
  ~DataFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};

/// The data folder of the timed starts, made once: the first start of a player, headless, accepts the privacy policy.
/// Empty when that start failed.
std::string ReturningPlayersFolder() {
  static DataFolder folder;
  static const bool prepared = [] {
    char pattern[] = "/tmp/leaprun-bench-start-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return false;
    folder.path = pattern;
    const std::string command = "LEAPRUN_DATA_DIR=" + folder.path + " " + LEAPRUN_GAME_PROGRAM +
                                " game --headless --quit-at-menu > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
  }();
  return prepared ? folder.path : std::string();
}

/// Runs the game until its main menu is drawn; the seconds from the start of the process to the line that says so,
/// or a negative number (with `error`) when it never says so.
double SecondsToMainMenu(const std::string& dataFolder, std::string& error) {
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
  std::string game = "game", window = "--window", quit = "--quit-at-menu";
  char* argv[] = {program.data(), game.data(), window.data(), quit.data(), nullptr};
  std::vector<std::string> environment{"LEAPRUN_DATA_DIR=" + dataFolder};
  for (char** variable = environ; *variable; ++variable) {
    if (std::string_view(*variable).rfind("LEAPRUN_DATA_DIR=", 0) != 0) environment.emplace_back(*variable);
  }
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data());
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
  const std::string folder = ReturningPlayersFolder();
  if (folder.empty()) {
    state.SkipWithError("the game's first start did not reach its main menu");
    return;
  }
  for (auto _ : state) {
    std::string error;
    const double seconds = SecondsToMainMenu(folder, error);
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
    engine::PlayerPrefs::SetInt("privacy_policy_accepted", 1);  // a returning player
    if (!session.RegisterGameScene("Scenes/MapsRace", false, error) || !session.StartGame(engine, true, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    // The login takes real time: frames that wait for it last their real length.
    for (int frame = 0; leaprun_app::ShownScreen() != leaprun_app::GameScreen::MainMenu; ++frame) {
      if (frame == 1200) {
        state.SkipWithError("the main menu never showed");
        return;
      }
      const auto frameStart = std::chrono::steady_clock::now();
      engine.Step();
      if (session.WaitsForTheBackend()) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    }
    engine.RunSeconds(1.0);
    for (auto _ : state) engine.Step();
  }
  engine.Step();
}
BENCHMARK(BM_MenuFrameUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
