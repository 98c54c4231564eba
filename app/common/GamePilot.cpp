/*
 * Drives the game's screens without a person, one look per frame. AfterFrame lets WatchAdvert go
 * first, then notes a change of screen and, once the screen has stood long enough, calls Act,
 * which reports the screen and presses at most one control. `shownAt_` and `reported_` belong to
 * the current showing and are reset on a change of screen and after a button press. Races are
 * counted by the finish event, not by the screens, and that count against `racesToPlay_` decides
 * when `done_` is set. Once it is set, only the advert and the current screen are still followed.
 */
#include "app/common/GamePilot.h"

#include <algorithm>
#include <ostream>

#include <fmt/format.h>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/ad_network/SimulatedAdNetwork.h"
#include "race/flow/GameManager.h"
#include "race/flow/GameMode.h"
#include "screens/finish/FinishUi.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/record/WorldRecordUi.h"
#include "screens/search/SearchUi.h"
#include "screens/season/ProgressBarScript.h"
#include "ui/widgets/SimpleToggle.h"

namespace leaprun_app {

namespace {

// Game time rather than wall-clock time, so the waits and the report's time stamps follow the
// game's own clock.
double Now() { return engine::Time::CurrentTimeAsDouble(); }

/// The first of `buttons` that a player can press now; null when none.
engine::Button* FirstPressable(std::initializer_list<const engine::ObjectRef<engine::Button>*> buttons) {
  // The order of the list is the order of preference: a later button is taken only when the
  // earlier ones are missing, inactive or not interactable.
  for (const engine::ObjectRef<engine::Button>* button : buttons) {
    engine::Button* found = button->Get();
    if (found && found->GetGameObject()->ActiveInHierarchy() && found->IsInteractable()) return found;
  }
  return nullptr;
}

/// The pressable button of the screen whose object is named `name`; null when none.
engine::Button* NamedButton(GameScreen screen, std::string_view name) {
  // Searches only what PressableButtons returns, so a button with the right name that is hidden or
  // disabled counts as absent.
  engine::GameObject* root = ScreenObject(screen);
  if (!root) return nullptr;
  for (engine::Button* button : PressableButtons(*root)) {
    if (button->GetGameObject()->Name() == name) return button;
  }
  return nullptr;
}

/// A won stage fills the finish panel's season bar before the result's buttons show: a player waits for them.
bool FinishWaitsForItsSeasonBar() {
  GameUI::UiManagerNew* screens = GameUI::UiManagerNew::Instance();
  const GameUI::FinishUi* finish = screens ? screens->finishPanel.Get() : nullptr;
  const GameUI::ProgressBarScript* bar = finish ? finish->progressBarScript.Get() : nullptr;
  // A missing manager, panel or bar counts as not filling, so the pilot does not wait for a bar
  // that is not there.
  return bar && bar->FillAnimRunning();
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined += separator;
    joined += part;
  }
  return joined;
}

}  // namespace

GamePilot::GamePilot(std::ostream* report, int racesToPlay) : report_(report), racesToPlay_(racesToPlay) {
  // Both callbacks hold `this`, so the pilot must stay at the same address while it is subscribed;
  // the scoped subscriptions end with it.
  subscriptions_.push_back(GameManager::GameStartedEvent.SubscribeScoped([this](Level*) {
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    // The bonus flag is tested first, so it decides the wording if both flags are set.
    const char* kind = manager->isBonusMode ? "bonus level" : manager->isRecordMode ? "world-record run" : "race";
    Print(fmt::format("GO: {} on map {}, {}, {} racer{}", kind, manager->currentMapIndex.ToId().value,
                      manager->gameMode == GameMode::fixedLap ? "laps" : "battle royale",
                      manager->GetActivePlayerOnGame(), manager->GetActivePlayerOnGame() == 1 ? "" : "s"));
  }));
  subscriptions_.push_back(GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode, int rank) {
    // Being out counts as a finished race too; a rank of 0 or less only changes the line printed.
    ++finishedRaces_;
    Print(rank > 0 ? fmt::format("the player finished in place {}", rank) : "the player is out");
  }));
}

double GamePilot::SecondsOnScreen() const { return Now() - shownAt_; }

std::string GamePilot::Describe(GameScreen screen) {
  std::string line(GameScreenName(screen));
  engine::GameObject* root = ScreenObject(screen);
  if (!root) return line;
  std::vector<std::string> texts = VisibleTexts(*root);
  std::vector<std::string> labels;
  // The brackets are added here so that the loop below can compare a text with a label in the same
  // form.
  for (engine::Button* button : PressableButtons(*root)) labels.push_back("[" + ButtonLabel(*button) + "]");
  // A button's label is read as its button, not twice.
  for (const std::string& label : labels) {
    for (auto text = texts.begin(); text != texts.end(); ++text) {
      if ("[" + *text + "]" == label) {
        // One text is removed per label. With the texts "Coins", "Play", "Play" and one button
        // "[Play]", one "Play" stays and the line ends in ": Coins | Play [Play]".
        texts.erase(text);
        break;
      }
    }
  }
  if (!texts.empty()) line += ": " + Join(texts, " | ");
  if (!labels.empty()) line += (texts.empty() ? ": " : " ") + Join(labels, " ");
  return line;
}

bool GamePilot::WatchAdvert() {
  auto* network = dynamic_cast<packages::ad_network::SimulatedAdNetwork*>(packages::ad_network::AdNetwork::Current());
  if (!network || !network->IsShowing()) {
    // The negative mark makes the next advert start its own count instead of inheriting this
    // one's.
    advertShownAt_ = -1.0;
    return false;
  }
  if (advertShownAt_ < 0.0) {
    advertShownAt_ = Now();
    Print("an advert shows");
  }
  const packages::ad_network::SimulatedAdSettings& settings = network->Settings();
  // The longer of the two durations covers either kind of advert. With 5 and 3 seconds the close
  // button is tapped once 5.1 seconds have passed, `readSeconds` being the margin.
  const double length = std::max(settings.rewardedDuration, settings.interstitialDuration);
  if (Now() - advertShownAt_ >= length + readSeconds) {
    Print("tap [Close] on the advert");
    network->TapClose();
  }
  return true;
}

void GamePilot::AfterFrame() {
  // Under an advert the screen is neither looked at nor tapped, and `shownAt_` is left alone, so
  // the covered time counts toward the dwell.
  if (WatchAdvert()) return;
  const GameScreen shown = ShownScreen();
  if (shown != screen_) {
    screen_ = shown;
    shownAt_ = Now();
    reported_ = false;
  }
  // Tested after the screen was updated, so Screen() and SecondsOnScreen() stay current when the
  // pilot has stopped acting.
  if (done_) return;
  const bool waitsOnly = screen_ == GameScreen::Loading || screen_ == GameScreen::Matchmaking ||
                         screen_ == GameScreen::Race || screen_ == GameScreen::BonusLoading ||
                         screen_ == GameScreen::None;
  if (waitsOnly) {
    // Nothing to press: the screen is read as soon as its first frames have filled it.
    if (!reported_ && SecondsOnScreen() >= readSeconds && screen_ != GameScreen::None) {
      reported_ = true;
      Print(Describe(screen_));
    }
    return;
  }
  // The finish panel's result is there once its season bar has filled: the dwell counts from then.
  if (screen_ == GameScreen::Finish && FinishWaitsForItsSeasonBar()) shownAt_ = Now();
  if (SecondsOnScreen() >= dwellSeconds) Act();
}

void GamePilot::Print(const std::string& line) {
  if (report_) *report_ << fmt::format("[{:8.3f}] {}\n", Now(), line);
}

void GamePilot::Act() {
  // Act can run many times on one showing, for instance while no button is ready; the flag keeps
  // the description to one line.
  if (!reported_) {
    reported_ = true;
    Print(Describe(screen_));
  }
  GameUI::UiManagerNew* screens = GameUI::UiManagerNew::Instance();
  engine::Button* next = nullptr;
  switch (screen_) {
    case GameScreen::PrivacyPolicy: {
      // The player agrees first (accept waits for the toggle), then accepts.
      engine::GameObject* window = ScreenObject(GameScreen::PrivacyPolicy);
      auto* agreement = window ? window->GetComponentInChildren<Corvane::Windows::SimpleToggle>() : nullptr;
      // The toggle takes a turn of its own: the dwell starts again and "Accept" is looked for on a
      // later call, when the toggle is on. `reported_` stays true, so the window is not described
      // twice.
      if (agreement && !agreement->IsOn()) {
        const std::vector<std::string> label = VisibleTexts(*agreement->GetGameObject());
        Print(fmt::format("tap [{}]", label.empty() ? agreement->GetGameObject()->Name() : label.front()));
        agreement->Toggle();
        shownAt_ = Now();
        return;
      }
      next = NamedButton(GameScreen::PrivacyPolicy, "Accept");
      break;
    }
    case GameScreen::MainMenu: {
      auto* menu = screens ? dynamic_cast<GameUI::MainMenuUi*>(screens->mainMenuPanel.Get()) : nullptr;
      if (!menu) break;
      if (menu->popupPanel && menu->popupPanel->ActiveInHierarchy()) {
        // The pop-up is closed by the pressable button whose object bears the same name as the
        // panel. It comes before the race count, so an open pop-up is closed even when no race is
        // left to play.
        next = NamedButton(GameScreen::MainMenu, menu->popupPanel->Name());
      } else if (screens->searchUi && screens->searchUi->Searching()) {
        // A completed season starts the next matchmaking behind the menu: it goes on to the race by itself.
      } else if (finishedRaces_ < racesToPlay_) {
        next = FirstPressable({&menu->playButton});
      } else {
        // With `racesToPlay` 0 the pilot stops here at the first main menu without starting a
        // race.
        done_ = true;
      }
      break;
    }
    case GameScreen::Finish: {
      GameUI::FinishUi* finish = screens ? screens->finishPanel.Get() : nullptr;
      if (!finish) break;
      // After the last race the pilot stops without a tap, which leaves the result on screen.
      if (finishedRaces_ >= racesToPlay_) {
        done_ = true;
        break;
      }
      // Going on to another match is preferred, and returning to the main menu is the last resort.
      next = FirstPressable({&finish->nextMatchButton, &finish->seasonCompletedButton,
                             &finish->tryAgainWithoutVideoButton, &finish->returnToMainMenuButton});
      break;
    }
    case GameScreen::BonusResult:
      if (finishedRaces_ >= racesToPlay_) {
        done_ = true;
        break;
      }
      next = NamedButton(GameScreen::BonusResult, "Next");
      break;
    case GameScreen::WorldRecords: {
      GameUI::WorldRecordUi* records = screens ? screens->worldRecordPanel.Get() : nullptr;
      if (records && finishedRaces_ >= racesToPlay_) {
        done_ = true;
        break;
      }
      if (records) next = FirstPressable({&records->endBackButton, &records->searchBackButton, &records->backButton});
      break;
    }
    case GameScreen::Store: {
      auto* menu = screens ? dynamic_cast<GameUI::MainMenuUi*>(screens->mainMenuPanel.Get()) : nullptr;
      if (menu) next = FirstPressable({&menu->closeStoreButton});
      break;
    }
    case GameScreen::Loading:
    case GameScreen::Matchmaking:
    case GameScreen::Race:
    case GameScreen::BonusLoading:
    case GameScreen::None:
      break;
  }
  // Without a button `shownAt_` is left as it was, so Act runs again on the next frame until one
  // can be pressed or the screen changes.
  if (!next) return;
  // The label is read and printed before the press, because the press may change the screen, and
  // its consequences then follow it in the report.
  Print(fmt::format("tap [{}]", ButtonLabel(*next)));
  next->Press();
  // The same screen may show again after the tap (a pop-up closed): it is read again before the next tap.
  shownAt_ = Now();
  reported_ = false;
}

}  // namespace leaprun_app
