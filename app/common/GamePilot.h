#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "app/common/GameScreen.h"
#include "engine/events/ScopedSubscription.h"

namespace leaprun_app {

/// Plays the game's screens as a player who goes straight on: agree and accept on the privacy-policy window, Play on
/// the main menu (closing a new-map pop-up
/// first), the next race (or the completed season's button, or try again) on the finish panel, on to the next race
/// from a bonus result, back from the world records and out of the store. It acts once a screen has shown for
/// `dwellSeconds` of game time (on the finish panel, from when its season bar has filled: the result's buttons wait for
/// it) and writes each screen's texts and buttons to its report when it first acts on the screen; a screen it only
/// waits on (loading, matchmaking, race) is written once it has shown `readSeconds`. The race itself is left to the
/// player's racer (the computer-racer brain on autopilot). Create it after the game scene is built; call `AfterFrame`
/// after every frame.
class GamePilot {
 public:
  /// Writes to `report` when not null.
  explicit GamePilot(std::ostream* report, int racesToPlay);

  /// Looks at the screen shown after the frame and acts on it when due.
  void AfterFrame();
  /// While the simulated ad network shows an advert, waits until it has run its length, then taps its close button;
  /// true while an advert covers the game. `AfterFrame` does it first; a test that taps the screens itself calls it
  /// after each frame.
  bool WatchAdvert();

  /// The screen shown after the last frame.
  GameScreen Screen() const { return screen_; }
  /// Races the player finished (normal races, bonus levels and world-record runs).
  int FinishedRaces() const { return finishedRaces_; }
  /// Done: the races to play are played and the last finish screen was reported.
  bool Done() const { return done_; }
  /// Seconds of game time the current screen has been shown.
  double SecondsOnScreen() const;

  /// Seconds a screen shows before the pilot reads it and acts.
  static constexpr double dwellSeconds = 1.0;
  /// Seconds a screen without anything to press shows before the pilot reads it.
  static constexpr double readSeconds = 0.1;

  /// One screen as a player read it: its name, its texts and its buttons' labels, on one line.
  static std::string Describe(GameScreen screen);

 private:
  void Act();
  void Print(const std::string& line);

  std::ostream* report_;
  int racesToPlay_;
  GameScreen screen_ = GameScreen::None;
  double shownAt_ = 0.0;
  bool reported_ = false;
  bool done_ = false;
  int finishedRaces_ = 0;
  /// When the advert on screen first showed; negative while none shows.
  double advertShownAt_ = -1.0;
  std::vector<engine::ScopedSubscription> subscriptions_;
};

}  // namespace leaprun_app
