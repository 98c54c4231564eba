#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace leaprun_app {

/// `leaprun race`: one race of the race scene on the tick clock, with scripted taps for the player, printing the
/// race's events as they happen.
struct RaceOptions {
  bool headless = true;
  std::uint64_t seed = 1;
  /// Seconds of racing after the countdown before the run stops.
  float seconds = 12.0f;
  /// The player's taps, in seconds after the countdown.
  std::vector<float> taps = {3.0f};
  /// The race scene template.
  std::string scene = "Scenes/Race";
};

/// Reads the options after the "race" word (`args` without it); false on an unknown or malformed option.
bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options);
void PrintRaceUsage(std::ostream& out);

/// Runs the race and writes one line per event to `out`; returns the process exit code.
int RunRace(const RaceOptions& options, std::ostream& out);

}  // namespace leaprun_app
