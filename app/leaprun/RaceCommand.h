#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace leaprun_app {

/// `leaprun race`: one race of the race scene on the tick clock, with scripted taps for the player (or on autopilot),
/// printing the race's events as they happen; or races drawn in a window, or one drawn frame saved as a PNG.
struct RaceOptions {
  bool headless = true;
  std::uint64_t seed = 1;
  /// Seconds of racing after the countdown before the run stops.
  float seconds = 12.0f;
  /// The player's taps, in seconds after the countdown.
  std::vector<float> taps = {3.0f};
  /// The player's racer is driven by the computer-racer brain (scripted taps are then not given); a headless race
  /// then ends a second after its finish.
  bool autopilot = false;
  /// The race scene template.
  std::string scene = "Scenes/Race";
  /// Draws the races in a window, the player's taps coming from it; races follow one another until the window
  /// closes, each one ending a few seconds after its finish or `seconds` after its countdown.
  bool window = false;
  /// True when `seconds` was given (a window race otherwise allows a whole race).
  bool secondsGiven = false;
  /// With a path: draws one race in a hidden window, saves the frame `screenshotAfter` seconds after the countdown
  /// as a PNG there, prints where the player is in it (pixels from the top-left) and its skin colour, and ends.
  std::string screenshot;
  float screenshotAfter = 4.0f;
};

/// Reads the options after the "race" word (`args` without it); false on an unknown or malformed option.
bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options);
void PrintRaceUsage(std::ostream& out);

/// Runs the race and writes one line per event to `out`; returns the process exit code.
int RunRace(const RaceOptions& options, std::ostream& out);

}  // namespace leaprun_app
