#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "race/flow/GameMode.h"

namespace leaprun_app {

/// `leaprun race`: one race of the race scene on the tick clock, the player on autopilot or tapping at scripted
/// times, ending with a summary of the race (and its events as they happen when asked); or races drawn in a window,
/// or one drawn frame saved as a PNG. The progress is the player's stored one unless a throwaway store is asked for.
struct RaceOptions {
  bool headless = true;
  std::uint64_t seed = 1;
  /// Seconds of racing after the countdown before the run stops; not given: until the race ends.
  std::optional<float> seconds;
  /// The player's taps, in seconds after the countdown; given taps take the player off autopilot.
  std::vector<float> taps;
  /// The player's racer is driven by the computer-racer brain; the default unless taps are given.
  bool autopilot = true;
  /// The race scene template.
  std::string scene = "Scenes/MapsRace";
  /// The map id to race (1-based); not given: the next map of the stored progress.
  std::optional<int> map;
  /// The race's mode; not given: the game's own choice.
  std::optional<GameMode> mode;
  /// The computer racers' level the race starts from; not given: the stored one.
  std::optional<int> aiLevel;
  /// Racers taking part, the player included; not given: the game's own count for the map and mode.
  std::optional<int> racers;
  /// Races on a new store removed at the end, leaving the stored progress untouched.
  bool freshStore = false;
  /// Prints the race's events (searches, laps, eliminations, the player's state changes) as they happen.
  bool events = false;
  /// Draws the races in a window, the player's taps coming from it; races follow one another until the window
  /// closes, each one ending a few seconds after its finish or `seconds` after its countdown.
  bool window = false;
  /// With a path: draws one race in a hidden window, saves one frame there, prints where the player is in it (pixels
  /// from the top-left), its skin colour and the ranking rows' texts, and ends.
  std::string screenshot;
  /// When that frame is taken: seconds after GO (negative: before it, in the countdown, from −3.5) ...
  float screenshotAfter = 4.0f;
  /// ... or half a second after the player's result when set ...
  bool screenshotAtFinish = false;
  /// ... or, when not empty, half a second after the player first takes this state ("OnRope").
  std::string screenshotInState;
};

/// Reads the options after the "race" word (`args` without it); false, with the reason in `error`, on an unknown
/// option, a missing value or a value out of range.
bool ParseRaceOptions(const std::vector<std::string>& args, RaceOptions& options, std::string& error);
void PrintRaceUsage(std::ostream& out);

/// Runs the race and writes its summary (and events) to `out`; returns the process exit code: 0 when the race ran,
/// 1 when it could not, 2 when an option does not fit the race scene (a map or racer count it does not have).
int RunRace(const RaceOptions& options, std::ostream& out);

}  // namespace leaprun_app
