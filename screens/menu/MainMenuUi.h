#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/render/Camera.h"
#include "race/bridges/IMainMenuUi.h"
#include "race/flow/MapNumbers.h"
#include "screens/panels/UiPanelBase.h"
#include "screens/season/ProgressBarScript.h"
#include "services/recommended/RecommendedGamesService.h"

namespace GameUI {

/// The screen between races: the gold, the nickname, the season bar or the bonus-level title, the Play button, the
/// world-record and store buttons, the no-ads button, the recommended-games banner and the pop-up of a newly
/// unlocked map. Every panel change
/// refreshes it, shown or not, so a pop-up due after a completed season opens while the matchmaking starts behind it.
class MainMenuUi : public UiPanelBase, public IMainMenuUi {
  ENGINE_TYPE(MainMenuUi)

  engine::ObjectRef<ProgressBarScript> progressBarScript;
  engine::ObjectRef<engine::InputField> nicknameInputField;
  engine::ObjectRef<engine::Button> playButton;
  /// The menu's content, hidden while the store is open.
  engine::ObjectRef<engine::GameObject> mainPanel;
  /// The new-map pop-up; a control inside it closes it. The matchmaking waits while it is open.
  engine::ObjectRef<engine::GameObject> popupPanel;
  engine::ObjectRef<engine::Image> newMapPopupImage;
  engine::ObjectRef<engine::Button> openStoreButton;
  engine::ObjectRef<engine::Button> closeStoreButton;
  engine::ObjectRef<engine::Button> recordButton;
  engine::ObjectRef<engine::Button> noAdsButton;
  engine::ObjectRef<engine::GameObject> storePanel;
  /// The bonus-level title drawn for English, and the translated one for every other language.
  engine::ObjectRef<engine::GameObject> bonusLevelTitle;
  engine::ObjectRef<engine::GameObject> bonusLevelTitleForeign;
  engine::ObjectRef<engine::Text> goldText;
  /// The cross-promotion banner, shown with the menu and hidden with it.
  engine::ObjectRef<Plugins::RecommendedGamesBlock::Scripts::RecommendedGamesService> RecommendedGamesservice;
  /// The map pictures by 0-based map index, shared with the world-record cards.
  std::vector<std::shared_ptr<engine::Sprite>> mapSprites;

  void Describe(engine::FieldVisitor& visitor) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Shows or hides the recommended-games banner with the menu; refreshes the gold, the bonus title and the season
  /// bar, and opens the new-map pop-up when one is due.
  void Show(bool value) override;
  /// The bonus-level title in the player's language instead of the season bar when the next race is a bonus level.
  void CheckForBonusLevel() override;
  /// The newest unlocked map: the first of the map order not completed, the last place of the order when all are.
  MapIndex GetUnlockedMapID() const;
  /// The picture of map `index`; null for an index without one.
  std::shared_ptr<engine::Sprite> MapPicture(MapIndex index) const;
  void OpenStore();
  void CloseStore();
  /// The game is initialised: the record button shows only when records are on, and the no-ads button takes its
  /// place when they are off.
  void GameManager_LoadingFinishedEvent();

  /// The scene's main camera, taken at scene start; the store switches it off.
  engine::ObjectRef<engine::Camera> mainCamera;

 private:
  void ShowGold(int gold);

  engine::ScopedSubscription gold_;
  engine::ScopedSubscription loaded_;
};

}  // namespace GameUI
