#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "DemoScene.h"
#include "DemoWindow.h"
#include "RaceCommand.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/diagnostics/Log.h"
#include "engine/loop/HeadlessDriver.h"
#include "engine/loop/RealTimeDriver.h"

namespace {

struct Options {
  bool headless = true;
  bool window = false;
  std::uint64_t seed = 1;
  float seconds = 5.0f;
};

void PrintUsage() {
  std::cout << "usage: leaprun [--headless | --realtime | --window] [--seed N] [--seconds S]\n"
               "       leaprun race [options]  (leaprun race --help for its options)\n"
               "  --headless   step frames as fast as possible on the tick clock (default)\n"
               "  --realtime   step frames with the wall clock\n"
               "  --window     draw the demo in a window, with the wall clock\n";
}

bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--realtime") {
      options.headless = false;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--seed") {
      const char* text = value();
      if (!text) return false;
      options.seed = std::strtoull(text, nullptr, 10);
    } else if (arg == "--seconds") {
      const char* text = value();
      if (!text || std::strtof(text, nullptr) <= 0.0f) return false;
      options.seconds = std::strtof(text, nullptr);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "race") {
    leaprun_app::RaceOptions race;
    if (!leaprun_app::ParseRaceOptions(std::vector<std::string>(argv + 2, argv + argc), race)) {
      leaprun_app::PrintRaceUsage(std::cout);
      return 2;
    }
    return leaprun_app::RunRace(race, std::cout);
  }
  Options options;
  if (!Parse(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  engine::Engine::Settings settings;
  settings.randomSeed = options.seed;
  engine::Engine engine(settings);
  engine::SceneManager::Register(0, "Demo", [&] {
    leaprun_app::BuildDemoScene(options.seconds);
    if (options.window) leaprun_app::DressDemoScene();
  });
  engine::SceneManager::LoadScene(0);

  const std::int64_t maxFrames = static_cast<std::int64_t>(options.seconds * 60.0f) + 120;
  if (options.window) {
    const std::int64_t frames = leaprun_app::RunInWindow(engine, maxFrames);
    if (frames < 0) return 1;
    engine::Log::Info("leaprun: {} frames", frames);
    return 0;
  }
  const std::int64_t frames = options.headless ? engine::HeadlessDriver(engine).Run(maxFrames)
                                               : engine::RealTimeDriver(engine).Run({}, maxFrames);
  engine::Log::Info("leaprun: {} frames", frames);
  return 0;
}
