/*
 * Entry point of the leaprun program: the first argument picks the race, game or sample command,
 * and without such a word the demo scene runs. Each command follows the same path of help, parsing
 * and running, and its run function's result becomes the exit code. The demo parses its own
 * options, registers its scene with the engine and steps it with one of three loops: windowed,
 * real-time or headless. A command line that cannot be parsed ends with 2 after the reason and the
 * usage.
 */
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "DemoScene.h"
#include "DemoWindow.h"
#include "GameCommand.h"
#include "RaceCommand.h"
#include "SampleCommand.h"
#include "app/common/CommandLineNumber.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/diagnostics/Log.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/loop/RealTimeDriver.h"

namespace {

// The demo's options only. `window` outranks `headless`, which just chooses between the two loops
// that draw nothing.
struct Options {
  bool headless = true;
  bool window = false;
  std::uint64_t seed = 1;
  float seconds = 5.0f;
};

void PrintUsage() {
  std::cout << "usage: leaprun [--headless | --realtime | --window] [--seed N] [--seconds S]\n"
               "       leaprun game [options]  the game, from its loading panel (leaprun game --help)\n"
               "       leaprun race [options]  (leaprun race --help for its options)\n"
               "       leaprun sample [options]  the rewards SDK's sample scene (leaprun sample --help)\n"
               "  --headless   step frames as fast as possible on the tick clock (default)\n"
               "  --realtime   step frames with the wall clock\n"
               "  --window     draw the demo in a window, with the wall clock\n";
}

/// False, with the reason in `error`, on an unknown option, a missing value or a value out of range.
bool Parse(int argc, char** argv, Options& options, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Null at the last argument; the check below refuses that for the two options that take a
    // value, so their argv[++i] stays within the arguments.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if ((arg == "--seed" || arg == "--seconds") && !value) {
      error = std::string(arg) + " needs a value";
      return false;
    }
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--realtime") {
      options.headless = false;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--seed") {
      if (!leaprun_app::ParseUnsignedNumber(arg, argv[++i], options.seed, error)) return false;
    } else if (arg == "--seconds") {
      // The lower limit keeps the time above zero; ++i skips the value so that it is not read as
      // an option.
      if (!leaprun_app::ParseDecimalNumber(arg, argv[++i], 0.001, 3600.0, options.seconds, error)) return false;
    } else {
      error = "unknown option \"" + std::string(arg) + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Looks at every argument from `from` on and runs before any parsing, so help wins over a
  // mistake elsewhere on the line: "race --bogus --help" prints the usage and returns 0.
  auto asksForHelp = [&](int from) {
    return std::any_of(argv + from, argv + argc, [](const char* arg) {
      return std::string_view(arg) == "--help" || std::string_view(arg) == "-h";
    });
  };
  // Command words count only in first place; in "leaprun --seed 3 race" the word reaches Parse and
  // is refused as an unknown option.
  if (argc > 1 && std::string_view(argv[1]) == "race") {
    if (asksForHelp(2)) {
      leaprun_app::PrintRaceUsage(std::cout);
      return 0;
    }
    leaprun_app::RaceOptions race;
    std::string error;
    // argv + 2 leaves out the program's name and the command word, which the command parsers do
    // not expect.
    if (!leaprun_app::ParseRaceOptions(std::vector<std::string>(argv + 2, argv + argc), race, error)) {
      std::cout << "leaprun race: " << error << "\n";
      leaprun_app::PrintRaceUsage(std::cout);
      return 2;
    }
    return leaprun_app::RunRace(race, std::cout);
  }
  if (argc > 1 && std::string_view(argv[1]) == "game") {
    if (asksForHelp(2)) {
      leaprun_app::PrintGameUsage(std::cout);
      return 0;
    }
    leaprun_app::GameOptions game;
    std::string error;
    if (!leaprun_app::ParseGameOptions(std::vector<std::string>(argv + 2, argv + argc), game, error)) {
      std::cout << "leaprun game: " << error << "\n";
      leaprun_app::PrintGameUsage(std::cout);
      return 2;
    }
    return leaprun_app::RunGame(game, std::cout);
  }
  if (argc > 1 && std::string_view(argv[1]) == "sample") {
    if (asksForHelp(2)) {
      leaprun_app::PrintSampleUsage(std::cout);
      return 0;
    }
    leaprun_app::SampleOptions sample;
    std::string error;
    if (!leaprun_app::ParseSampleOptions(std::vector<std::string>(argv + 2, argv + argc), sample, error)) {
      std::cout << "leaprun sample: " << error << "\n";
      leaprun_app::PrintSampleUsage(std::cout);
      return 2;
    }
    return leaprun_app::RunSample(sample, std::cout);
  }
  if (asksForHelp(1)) {
    PrintUsage();
    return 0;
  }
  Options options;
  if (std::string error; !Parse(argc, argv, options, error)) {
    std::cout << "leaprun: " << error << "\n";
    PrintUsage();
    return 2;
  }
  engine::Engine::Settings settings;
  // Set before the engine is constructed, since the engine takes its settings there.
  settings.randomSeed = options.seed;
  engine::Engine engine(settings);
  // Captures `options` by reference, which is valid as the engine runs only inside main. The
  // dressing is added only when there is a window to show it.
  engine::SceneManager::Register(0, "Demo", [&] {
    leaprun_app::BuildDemoScene(options.seconds);
    if (options.window) leaprun_app::DressDemoScene();
  });
  engine::SceneManager::LoadScene(0);

  // An upper limit on frames, 60 a second plus 120 to spare: the default 5 seconds gives 300 + 120
  // = 420, and 0.001 seconds rounds down to 0 + 120.
  const std::int64_t maxFrames = static_cast<std::int64_t>(options.seconds * 60.0f) + 120;
  if (options.window) {
    const std::int64_t frames = leaprun_app::RunInWindow(engine, maxFrames);
    // A negative count stands for a windowed run that failed.
    if (frames < 0) return 1;
    engine::Log::Info("leaprun: {} frames", frames);
    return 0;
  }
  const std::int64_t frames = options.headless ? engine::HeadlessDriver(engine).Run(maxFrames)
                                               : engine::RealTimeDriver(engine).Run({}, maxFrames);
  engine::Log::Info("leaprun: {} frames", frames);
  return 0;
}
