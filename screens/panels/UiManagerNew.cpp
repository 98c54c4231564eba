/*
 * Decides which screen is up, driven by GameManager's events for searching, start and finish.
 * Awake claims the single instance and installs it on the bridge, then Start fills the panel list,
 * shows the menu and subscribes. Each later change goes through ShowPanel, which tells every
 * listed panel whether it is the chosen one. The race reaches the HUD and the other screens
 * through the forwarding methods and accessors, which yield null for a screen that is not set.
 */
#include "screens/panels/UiManagerNew.h"

#include "engine/assets/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/platform/Application.h"
#include "race/bridges/Bridge.h"
#include "race/coins/CoinManager.h"
#include "race/flow/GameManager.h"
#include "race/level/RankingManager.h"
#include "race/progress/Values.h"
#include "screens/bonus/BonusFinishUi.h"
#include "screens/bonus/BonusLoadingUi.h"
#include "screens/finish/FinishUi.h"
#include "screens/hud/GamePlayUi.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/record/WorldRecordUi.h"
#include "screens/search/SearchUi.h"

namespace GameUI {

// The keys differ from some member names: "mainMenuUi" belongs to mainMenuPanel and "gamePlayUi"
// to gamePlayPanel. Renaming a member leaves its key alone.
void UiManagerNew::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("mainMenuUi", mainMenuPanel);
  visitor.Field("finishUi", finishPanel);
  visitor.Field("searchUi", searchUi);
  visitor.Field("gamePlayUi", gamePlayPanel);
  visitor.Field("worldRecordUi", worldRecordPanel);
  visitor.Field("uiCamera", uiCamera);
  visitor.Field("bonusLoadingUi", bonusLoadingScreen);
  visitor.Field("rateusPanel", rateusPanel);
  visitor.Field("bonusFinishUi", bonusFinishUi);
  visitor.Field("searchPlatform", searchPlatform);
  visitor.Field("noAdsPopup", noAdsPopup);
  visitor.Field("androidStoreUrl", androidStoreUrl);
  visitor.Field("iosStoreUrl", iosStoreUrl);
}

void UiManagerNew::Awake() {
  // A second manager removes its own object and leaves the first one's instance and bridge entry
  // untouched.
  if (instance_ && instance_.Get() != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  Bridge<IUiManagerNew>::Install(this);
}

void UiManagerNew::Start() {
  // A duplicate may still get this call before its destruction takes effect; it must not subscribe
  // or show panels.
  if (instance_.Get() != this) return;
  // The order must match the numeric values of UiPanelType, since ShowPanel compares each position
  // with the requested value. The list also has to be filled before the first ShowPanel, which
  // would otherwise reach no panel.
  _uiPanels = {mainMenuPanel, engine::ObjectRef<UiPanelBase>(finishPanel.Get()),
               engine::ObjectRef<UiPanelBase>(searchUi.Get()), engine::ObjectRef<UiPanelBase>(gamePlayPanel.Get()),
               engine::ObjectRef<UiPanelBase>(worldRecordPanel.Get())};
  ShowPanel(UiPanelType::MainMenu);
  started_ = GameManager::GameStartedEvent.SubscribeScoped([this](Level* level) { OnGameStarted(level); });
  finished_ =
      GameManager::GameFinishedEvent.SubscribeScoped([this](GameMode mode, int rank) { OnGameFinished(mode, rank); });
  searching_ = GameManager::StartSearchingEvent.SubscribeScoped([this] { OnStartSearching(); });
}

void UiManagerNew::OnDestroy() {
  // The handlers capture a bare this, so the subscriptions are dropped first, before the rest is
  // taken down.
  searching_ = {};
  started_ = {};
  finished_ = {};
  // A duplicate being destroyed must not clear the reference to the manager that stays.
  if (instance_.Get() == this) instance_ = nullptr;
  Bridge<IUiManagerNew>::Uninstall(this);
}

void UiManagerNew::ShowPanel(UiPanelType panelType) {
  // Every panel refreshes on every change, the one already shown too.
  for (size_t i = 0; i < _uiPanels.size(); ++i) {
    // A value that matches no position gives every panel false; OnGameFinished uses Empty to leave
    // the view to the bonus result.
    if (UiPanelBase* panel = _uiPanels[i].Get()) panel->Show(static_cast<int>(panelType) == static_cast<int>(i));
  }
  if (engine::GameObject* platform = searchPlatform.Get()) platform->SetActive(panelType == UiPanelType::Search);
  // The last race's ranking stays over its finish only: the next race's level shows its own rows.
  const bool betweenRaces =
      panelType == UiPanelType::MainMenu || panelType == UiPanelType::Search || panelType == UiPanelType::WorldRecord;
  if (RankingManager* ranking = betweenRaces ? RankingManager::Instance() : nullptr) ranking->HideRanking();
}

void UiManagerNew::SetLapCount(int currentLap, int maxLap) {
  if (GamePlayUi* hud = gamePlayPanel.Get()) hud->SetLapCount(currentLap, maxLap);
}

void UiManagerNew::SetEliminatePlayer(int playerID, const std::string& playerName, const engine::Color& color) {
  if (GamePlayUi* hud = gamePlayPanel.Get()) hud->SetEliminateInfo(playerID, playerName, color);
}

IGamePlayUi* UiManagerNew::gamePlayUi() { return gamePlayPanel.Get(); }

// The field is typed as the base panel, so this gives null both when it is unset and when it holds
// another kind of panel.
IMainMenuUi* UiManagerNew::mainMenuUi() { return dynamic_cast<MainMenuUi*>(mainMenuPanel.Get()); }

IBonusLoadingUi* UiManagerNew::bonusLoadingUi() { return bonusLoadingScreen.Get(); }
IFinishUi* UiManagerNew::finishUi() { return finishPanel.Get(); }

IWorldRecordUi* UiManagerNew::worldRecordUi() { return worldRecordPanel.Get(); }

void UiManagerNew::OnStartSearching() {
  ShowPanel(UiPanelType::Search);
  SearchUi* search = searchUi.Get();
  engine::ObjectRef<UiManagerNew> self = this;
  // Holds a reference to the manager because the search may call it much later. It is looked up
  // only after StartGame, so the race starts even if this manager is gone by then.
  auto matched = [self] {
    if (GameManager* manager = GameManager::Instance()) manager->StartGame(0, false);
    if (UiManagerNew* screens = self.Get()) screens->ShowPanel(UiPanelType::GamePlay);
  };
  if (search) {
    search->StartForSearching(matched);
  } else {
    // With no search screen there is nothing to wait for, and the race starts at once.
    matched();
  }
}

void UiManagerNew::OnGameStarted(Level* /*level*/) { ShowPanel(UiPanelType::GamePlay); }

void UiManagerNew::OnGameFinished(GameMode gameMode, int rank) {
  GameManager* manager = GameManager::Instance();
  // Bonus is tested before record, so a race with both flags set ends as a bonus level. Both
  // branches return early, which keeps such races out of the game count below. Without a
  // GameManager the race counts as an ordinary one.
  if (manager && manager->isBonusMode) {
    ShowPanel(UiPanelType::Empty);
    engine::GameObject* result = bonusFinishUi.Get();
    if (BonusFinishUi* screen = result ? result->GetComponent<BonusFinishUi>() : nullptr) {
      const CoinManager* coins = CoinManager::instance();
      screen->SetupPanel(coins ? coins->collectedCoinCountInOneLevel : 0);
    } else if (result) {
      // An object without the BonusFinishUi component is simply switched on, with no coin count
      // passed.
      result->SetActive(true);
    }
    return;
  }
  if (manager && manager->isRecordMode) {
    ShowPanel(UiPanelType::WorldRecord);
    // Comes after ShowPanel, whose Show call refreshes the panel first; the end state is then set
    // on top of it.
    if (WorldRecordUi* record = worldRecordPanel.Get()) record->SetEndPanel();
    return;
  }
  // Counted before the panels refresh, so anything they read already includes this race: after a
  // fifth race they see 5, not 4.
  Values::SetGameCount(Values::GameCount() + 1);
  ShowPanel(UiPanelType::Finish);
  if (FinishUi* finish = finishPanel.Get()) finish->UpdateFinishUi(gameMode, rank);
}

void UiManagerNew::ShowRateUsPanel() {
  if (engine::GameObject* panel = rateusPanel.Get()) panel->SetActive(true);
}

// Hides the button straight away, as the menu itself checks for the purchase only in its Start.
void UiManagerNew::NoAdsBuy() {
  MainMenuUi* menu = dynamic_cast<MainMenuUi*>(mainMenuPanel.Get());
  if (engine::Button* button = menu ? menu->noAdsButton.Get() : nullptr) button->GetGameObject()->SetActive(false);
}

void UiManagerNew::GoToStorePage() {
  switch (engine::Application::GetRuntimePlatform()) {
    case engine::RuntimePlatform::Android:
      engine::Application::OpenURL(androidStoreUrl);
      break;
    case engine::RuntimePlatform::IPhonePlayer:
      engine::Application::OpenURL(iosStoreUrl);
      break;
    // On other platforms, such as the editor or a desktop, the call does nothing.
    default:
      break;
  }
}

}  // namespace GameUI
