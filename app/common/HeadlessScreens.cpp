/*
 * Stands in for the game's screens when nothing is drawn: it installs itself as the screens'
 * manager and turns what the game would show into lines for the reporter. It also moves the game
 * along, since the search event leads straight to named racers and StartGame, and the finish event
 * counts the race.
 */
#include "app/common/HeadlessScreens.h"

#include <fmt/format.h>

#include "race/bridges/Bridge.h"
#include "race/flow/GameManager.h"
#include "race/progress/Values.h"
#include "race/racer/Controller.h"

namespace leaprun_app {

namespace {
// Indexed by the value of UiPanelType, so the order here must match that enumeration.
constexpr const char* panelNames[] = {"MainMenu", "Finish", "Search", "GamePlay", "WorldRecord", "Empty"};
}

HeadlessScreens::HeadlessScreens(Reporter report) : report_(std::move(report)) {
  Bridge<IUiManagerNew>::Install(this);
  searching_ = GameManager::StartSearchingEvent.SubscribeScoped([this] { Matchmaking(); });
  finished_ = GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode, int) { RaceFinished(); });
}

HeadlessScreens::~HeadlessScreens() { Bridge<IUiManagerNew>::Uninstall(this); }

void HeadlessScreens::ShowPanel(UiPanelType panelType) {
  report_(fmt::format("panel {}", panelNames[static_cast<int>(panelType)]));
}

void HeadlessScreens::SetLapCount(int currentLap, int maxLap) {
  // Laps arrive counted from 0: lap 0 of 3 is reported as "1/3", and 3 of 3 is past the end and
  // not reported.
  if (currentLap + 1 > maxLap) return;
  report_(fmt::format("lap display {}/{}", currentLap + 1, maxLap));
}

void HeadlessScreens::SetEliminatePlayer(int /*playerID*/, const std::string& playerName,
                                         const engine::Color& /*color*/) {
  // The ranking names the racer in danger at every refresh; the notice is reported when it names another racer.
  if (playerName == namedInDanger_) return;
  namedInDanger_ = playerName;
  report_(fmt::format("elimination notice {}", playerName));
}

void HeadlessScreens::Matchmaking() {
  // Forgetting the last name lets the next race report its first notice even when it names the
  // same racer.
  namedInDanger_.clear();
  ShowPanel(UiPanelType::Search);
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // Stops at the shorter of the two counts. Slot 0 is the player and the others become "Rival 1",
  // "Rival 2" and so on; the names are set before StartGame.
  for (size_t i = 0; i < manager->players.size() && static_cast<int>(i) < manager->activePlayerCount; ++i) {
    if (Controller* racer = manager->players[i].Get()) {
      racer->SetPlayer(i == 0 ? manager->GetPlayerName() : fmt::format("Rival {}", i));
    }
  }
  manager->StartGame();
  ShowPanel(UiPanelType::GamePlay);
}

void HeadlessScreens::RaceFinished() {
  GameManager* manager = GameManager::Instance();
  // Bonus levels and record runs neither raise the game count nor show the finish panel.
  if (!manager || manager->isBonusMode || manager->isRecordMode) return;
  Values::SetGameCount(Values::GameCount() + 1);
  ShowPanel(UiPanelType::Finish);
}

}  // namespace leaprun_app
