#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace leaprun_app {

/// The screens of the game a player can see, in the order a new player meets them.
enum class GameScreen {
  /// The loading panel, while it stands (it removes itself once the game has started).
  Loading,
  /// The rewards SDK's privacy-policy window, over the loading panel at a start until the player has accepted.
  PrivacyPolicy,
  MainMenu,
  /// The skin store, opened over the main menu.
  Store,
  WorldRecords,
  Matchmaking,
  Race,
  Finish,
  BonusLoading,
  BonusResult,
  /// No screen: the race scene alone (a world-record run's first frame, a scene without screens).
  None,
};

/// The screen's name as a player would say it ("main menu").
std::string_view GameScreenName(GameScreen screen);

/// The screen on top now: the privacy-policy window while it shows, the loading panel while it stands, then the bonus
/// screens while they show, the store while it is open over the main menu, else the panel the screens' manager shows.
GameScreen ShownScreen();

/// The object the screen is drawn from; null for `None` or a scene without it.
engine::GameObject* ScreenObject(GameScreen screen);

/// The texts a player reads in `root`'s tree, in tree order: texts that are active and enabled, not empty and not
/// inside a transparent canvas group, as drawn (rich-text tags removed).
std::vector<std::string> VisibleTexts(const engine::GameObject& root);

/// The buttons a player can press in `root`'s tree, in tree order: active, interactable and not inside a transparent
/// canvas group.
std::vector<engine::Button*> PressableButtons(const engine::GameObject& root);

/// The button's label: the first visible text under it, else its object's name.
std::string ButtonLabel(const engine::Button& button);

}  // namespace leaprun_app
