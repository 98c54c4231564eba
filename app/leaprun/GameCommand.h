#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace leaprun_app {

/// `leaprun game`: the game as a player starts it, from the loading panel to the main menu, the matchmaking, the
/// race, the finish panel and on; in a window the player plays it, headless the player's racer and taps are on
/// autopilot. Either way each screen's texts and buttons are printed as it shows. The progress is the player's stored
/// one unless a throwaway store is asked for.
struct GameOptions {
  bool window = false;
  std::uint64_t seed = 1;
  /// Headless: the races the autopilot plays before it stops on the last finish panel.
  int races = 3;
  /// Plays on a new store removed at the end, leaving the stored progress untouched.
  bool freshStore = false;
  /// Ends once the main menu is first shown (and drawn, in a window), printing "main menu drawn": a timed start.
  bool quitAtMenu = false;
};

/// Reads the options after the "game" word; false, with the reason in `error`, on an unknown option, a missing value
/// or a value out of range.
bool ParseGameOptions(const std::vector<std::string>& args, GameOptions& options, std::string& error);
void PrintGameUsage(std::ostream& out);

/// Runs the game and writes what its screens show to `out`; returns the process exit code: 0 when it ran to its end
/// (the window closed, or the autopilot's races played), 1 when it could not start or got stuck on a screen.
int RunGame(const GameOptions& options, std::ostream& out);

}  // namespace leaprun_app
