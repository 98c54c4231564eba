#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/events/ScopedSubscription.h"
#include "race/bridges/IUiManagerNew.h"

namespace leaprun_app {

/// The game screens as a headless race needs them: panels are only reported, and the matchmaking display names the
/// racers and ends at once, calling `GameManager::StartGame` and showing the in-race panel as the real screen does;
/// the elimination notice is reported each time it names another racer. At the finish of a normal race (neither a
/// bonus level nor a world-record run) it counts the race in `Values.GameCount` and shows the finish panel, as the
/// real screens do. Installed as the screens' bridge while it lives.
class HeadlessScreens final : public IUiManagerNew {
 public:
  using Reporter = std::function<void(std::string_view)>;

  explicit HeadlessScreens(Reporter report);
  ~HeadlessScreens() override;
  HeadlessScreens(const HeadlessScreens&) = delete;
  HeadlessScreens& operator=(const HeadlessScreens&) = delete;

  void ShowPanel(UiPanelType panelType) override;
  void SetLapCount(int currentLap, int maxLap) override;
  void SetEliminatePlayer(int playerID, const std::string& playerName, const engine::Color& color) override;

 private:
  void Matchmaking();
  void RaceFinished();

  Reporter report_;
  /// The racer the elimination notice names in this race.
  std::string namedInDanger_;
  engine::ScopedSubscription searching_;
  engine::ScopedSubscription finished_;
};

}  // namespace leaprun_app
