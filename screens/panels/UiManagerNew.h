#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/render/Camera.h"
#include "race/bridges/IUiManagerNew.h"
#include "race/bridges/UiPanelType.h"
#include "race/flow/GameMode.h"
#include "screens/panels/UiPanelBase.h"

class Level;

namespace GameUI {

class SearchUi;
class GamePlayUi;
class BonusLoadingUi;
class FinishUi;
class WorldRecordUi;

/// The game screens' manager: owns the panel list, shows exactly one panel at a time and turns the race flow's events
/// into panel changes (search → matchmaking → race → result). It is the race's screens bridge while it lives. The
/// bonus screens and the pop-ups are objects switched on and off directly, outside the panel list.
///
/// A second manager in the scene removes its own object; the first stays `Instance()`.
class UiManagerNew : public engine::Behaviour, public IUiManagerNew {
  ENGINE_TYPE(UiManagerNew)

  using UiPanelType = ::UiPanelType;

  /// The live manager, or null.
  static UiManagerNew* Instance() { return instance_.Get(); }

  // Panels, by their place in the panel list; a panel missing from the scene is skipped. In templates they are the
  // fields "mainMenuUi", "finishUi", "searchUi", "gamePlayUi" and "worldRecordUi".
  engine::ObjectRef<UiPanelBase> mainMenuPanel;
  engine::ObjectRef<FinishUi> finishPanel;
  engine::ObjectRef<SearchUi> searchUi;
  engine::ObjectRef<GamePlayUi> gamePlayPanel;
  /// The UI camera, when the screens draw through one; the bonus loading screen reads its view height.
  engine::ObjectRef<engine::Camera> uiCamera;
  /// The bonus-level loading screen, outside the panel list (field "bonusLoadingUi").
  engine::ObjectRef<BonusLoadingUi> bonusLoadingScreen;
  engine::ObjectRef<WorldRecordUi> worldRecordPanel;
  /// The rate-us pop-up.
  engine::ObjectRef<engine::GameObject> rateusPanel;
  /// The 3D stage the matchmaking racers stand on; active exactly while the search panel shows.
  engine::ObjectRef<engine::GameObject> searchPlatform;
  /// The no-ads pop-up of the main menu.
  engine::ObjectRef<engine::GameObject> noAdsPopup;
  /// The store pages `GoToStorePage` opens.
  std::string androidStoreUrl;
  std::string iosStoreUrl;

  void Describe(engine::FieldVisitor& visitor) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Calls every panel's `Show(type == its place)` in list order, also on the panel already shown, and switches the
  /// search platform on only for `Search`. `Empty` hides every panel.
  void ShowPanel(UiPanelType panelType) override;
  void SetLapCount(int currentLap, int maxLap) override;
  void SetEliminatePlayer(int playerID, const std::string& playerName, const engine::Color& color) override;
  IGamePlayUi* gamePlayUi() override;
  /// The main menu panel, when the scene's has one.
  IMainMenuUi* mainMenuUi() override;
  IBonusLoadingUi* bonusLoadingUi() override;
  IFinishUi* finishUi() override;
  IWorldRecordUi* worldRecordUi() override;

  /// `StartSearchingEvent`: the search panel, then the matchmaking; its end starts the race on the chosen map and
  /// shows the in-race panel.
  void OnStartSearching();
  /// `GameStartedEvent`: the in-race panel.
  void OnGameStarted(Level* level);
  /// `GameFinishedEvent`: no panel and the bonus result with the level's coins after a bonus level, the world-record
  /// panel with the run's result after a record run, else the race is counted in `Values.GameCount` and the finish
  /// panel shows, filled for the race.
  void OnGameFinished(GameMode gameMode, int rank);

  /// Bound to scene controls.
  void ShowRateUsPanel();
  /// The no-ads purchase went through: the main menu's no-ads button goes.
  void NoAdsBuy();
  /// Opens the game's page in the platform's app store; nothing on other platforms.
  void GoToStorePage();

  /// The panel list in `UiPanelType` order, built from the panel fields at scene start; null where the scene has no
  /// such panel.
  const std::vector<engine::ObjectRef<UiPanelBase>>& Panels() const { return _uiPanels; }

 private:
  static inline engine::ObjectRef<UiManagerNew> instance_;
  /// Indexed by `UiPanelType`; null where the scene has no such panel.
  std::vector<engine::ObjectRef<UiPanelBase>> _uiPanels;
  engine::ScopedSubscription searching_;
  engine::ScopedSubscription started_;
  engine::ScopedSubscription finished_;
};

}  // namespace GameUI
