#include "GameCommand.h"

#include <chrono>
#include <memory>
#include <ostream>
#include <thread>

#include <fmt/format.h>

#include "WindowedRun.h"
#include "app/common/CommandLineNumber.h"
#include "app/common/GamePilot.h"
#include "app/common/RaceSession.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/gl/Renderer.h"
#include "engine/storage/StorageError.h"

namespace leaprun_app {

namespace {

/// The race scene the game plays.
constexpr const char* gameScene = "Scenes/MapsRace";
/// Game seconds one screen may stay shown before the headless run counts the game as stuck on it (a whole race is
/// much shorter).
constexpr double longestOnOneScreen = 600.0;

/// Plays headless on the tick clock with the pilot, until it is done or stuck. A frame that waits for the backend's
/// answers lasts its real length, so the network's time limits hold as on a device.
int PlayHeadless(engine::Engine& engine, const RaceSession& session, int races, bool quitAtMenu, std::ostream& out) {
  using Clock = std::chrono::steady_clock;
  GamePilot pilot(&out, races);
  while (!pilot.Done()) {
    const Clock::time_point frameStart = Clock::now();
    engine.Step();
    if (session.WaitsForTheBackend()) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
    if (quitAtMenu && ShownScreen() == GameScreen::MainMenu) {
      out << "main menu shown" << std::endl;
      return 0;
    }
    pilot.AfterFrame();
    if (pilot.SecondsOnScreen() > longestOnOneScreen) {
      out << fmt::format("stuck on the {} for {:.0f} s\n", GameScreenName(pilot.Screen()), longestOnOneScreen);
      return 1;
    }
  }
  out << fmt::format("played {} race{}\n", pilot.FinishedRaces(), pilot.FinishedRaces() == 1 ? "" : "s");
  return 0;
}

/// Plays in the window at the display's pace until it closes; the player taps, screens are reported as they show.
int PlayInWindow(engine::Engine& engine, RaceSession& session, bool quitAtMenu, std::ostream& out) {
  WindowedRun run;
  run.start = [&](engine::Renderer& renderer, std::ostream& log) {
    // The scene is built with its frames held back; its first frame is drawn off screen, then the game shows.
    renderer.SetPresenting(false);
    std::string error;
    if (!session.StartGame(engine, false, error)) {
      log << error << "\n";
      return false;
    }
    renderer.RenderFrame();
    renderer.SetPresenting(true);
    return true;
  };
  GameScreen shown = GameScreen::None;
  double shownAt = 0.0;
  bool reported = true;
  run.afterFrame = [&](std::ostream& log) {
    if (quitAtMenu && ShownScreen() == GameScreen::MainMenu) {
      log << "main menu drawn" << std::endl;
      return false;
    }
    // Each screen is reported once it has settled for a moment (texts fill in its first frames).
    if (const GameScreen now = ShownScreen(); now != shown) {
      shown = now;
      shownAt = engine::Time::CurrentTimeAsDouble();
      reported = false;
    }
    if (!reported && engine::Time::CurrentTimeAsDouble() - shownAt >= 0.5) {
      reported = true;
      log << fmt::format("[{:8.3f}] {}\n", engine::Time::CurrentTimeAsDouble(), GamePilot::Describe(shown));
      log.flush();
    }
    return true;
  };
  return RunWindowed(engine, run, out);
}

}  // namespace

void PrintGameUsage(std::ostream& out) {
  out << "usage: leaprun game [--headless | --window] [--races N] [--fresh-store] [--seed N] [--quit-at-menu]\n"
         "  --headless     plays on the tick clock without a window, the player on autopilot: Play on the main menu,\n"
         "                 the race on the computer-racer brain, the next race on the finish panel (default)\n"
         "  --window       the game in a window for the player: a click or a touch presses a button or jumps,\n"
         "                 so does the space bar in a race\n"
         "  --races N      headless: the races the autopilot plays, 1 to 1000 (default 3)\n"
         "  --fresh-store  plays on a new, throwaway store; the stored progress is neither read nor changed\n"
         "  --seed N       seed of the random service (default 1)\n"
         "  --quit-at-menu ends once the main menu shows (in a window: once it is drawn), printing so; times a start\n";
}

bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    const bool hasValue = i + 1 < args.size();
    if (option == "--headless") {
      options.window = false;
    } else if (option == "--window") {
      options.window = true;
    } else if (option == "--fresh-store") {
      options.freshStore = true;
    } else if (option == "--quit-at-menu") {
      options.quitAtMenu = true;
    } else if (option == "--seed" || option == "--races") {
      if (!hasValue) {
        error = option + " needs a value";
        return false;
      }
      const std::string& value = args[++i];
      if (option == "--seed") {
        if (!ParseUnsignedNumber(option, value, options.seed, error)) return false;
      } else {
        std::int64_t races = 0;
        if (!ParseWholeNumber(option, value, 1, 1000, races, error)) return false;
        options.races = static_cast<int>(races);
      }
    } else {
      error = fmt::format("unknown option \"{}\"", option);
      return false;
    }
  }
  return true;
}

int RunGame(const GameOptions& options, std::ostream& out) {
  engine::Engine::Settings settings;
  settings.randomSeed = options.seed;
  engine::Engine engine(settings);
  std::unique_ptr<RaceSession> session;
  try {
    session = std::make_unique<RaceSession>(options.freshStore ? RaceStore::Throwaway : RaceStore::Persistent);
  } catch (const engine::StorageError& failure) {
    out << failure.what() << "\n";
    return 1;
  }
  if (!session->StoreNotice().empty()) out << session->StoreNotice() << "\n";
  std::string error;
  if (!session->RegisterGameScene(gameScene, options.window, error)) {
    out << error << "\n";
    return 1;
  }
  if (!options.window) {
    if (!session->StartGame(engine, true, error)) {
      out << error << "\n";
      return 1;
    }
    return PlayHeadless(engine, *session, options.races, options.quitAtMenu, out);
  }
  // The window opens first: the renderer must be there when the scene is built, so every object gets its view.
  return PlayInWindow(engine, *session, options.quitAtMenu, out);
}

}  // namespace leaprun_app
