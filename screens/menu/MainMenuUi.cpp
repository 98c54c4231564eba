/*
 * Wires the menu's controls once in Start and refreshes what they show on each Show call. Button
 * handlers pass the work on to GameManager, UiManagerNew or the store methods here, looking their
 * target up at the click instead of keeping a pointer. The gold subscription lives from OnEnable
 * to OnDisable, while the loading subscription lasts until OnDestroy and so also reaches a
 * disabled menu. OpenStore and CloseStore are a pair that swaps the menu's content for the store
 * and switches the main camera.
 */
#include "screens/menu/MainMenuUi.h"

#include <algorithm>
#include <string>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/RectTransform.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/flow/GameManager.h"
#include "race/progress/Values.h"
#include "race/tuning/FirebaseController.h"
#include "screens/panels/PanelTexts.h"
#include "screens/panels/UiManagerNew.h"
#include "screens/store/StoreManager.h"

namespace GameUI {

void MainMenuUi::Describe(engine::FieldVisitor& visitor) {
  UiPanelBase::Describe(visitor);
  visitor.Field("progressBarScript", progressBarScript);
  visitor.Field("nicknameInputField", nicknameInputField);
  visitor.Field("playButton", playButton);
  visitor.Field("mainPanel", mainPanel);
  visitor.Field("popupPanel", popupPanel);
  visitor.Field("newMapPopupImage", newMapPopupImage);
  visitor.Field("openStoreButton", openStoreButton);
  visitor.Field("closeStoreButton", closeStoreButton);
  visitor.Field("recordButton", recordButton);
  visitor.Field("noAdsButton", noAdsButton);
  visitor.Field("storePanel", storePanel);
  visitor.Field("bonusLevelTitle", bonusLevelTitle);
  visitor.Field("bonusLevelTitleForeign", bonusLevelTitleForeign);
  visitor.Field("goldText", goldText);
  visitor.Field("mapSprites", mapSprites);
}

void MainMenuUi::Start() {
  // Has to come before CloseStore below, which switches this camera on through the stored
  // reference.
  mainCamera = engine::Camera::Main();
  engine::ObjectRef<MainMenuUi> self = this;
  if (engine::InputField* nickname = nicknameInputField.Get()) {
    // Filled in without notifying, so putting the saved name into the field is not taken for an
    // edit by the player.
    if (GameManager* manager = GameManager::Instance()) nickname->SetTextWithoutNotify(manager->GetPlayerName());
    nickname->OnEndEdit().AddListener([](const std::string& name) {
      if (GameManager* manager = GameManager::Instance()) manager->SavePlayerName(name);
    });
  }
  if (engine::Button* play = playButton.Get()) {
    play->OnClick().AddListener([] {
      if (GameManager* manager = GameManager::Instance()) manager->StartSearching();
    });
  }
  if (engine::Button* record = recordButton.Get()) {
    record->OnClick().AddListener([] {
      if (UiManagerNew* screens = UiManagerNew::Instance()) screens->ShowPanel(UiPanelType::WorldRecord);
      if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->WorldRecordButtonClicked();
    });
  }
  if (engine::Button* open = openStoreButton.Get()) {
    open->OnClick().AddListener([self] {
      if (MainMenuUi* menu = self.Get()) menu->OpenStore();
    });
  }
  if (engine::Button* close = closeStoreButton.Get()) {
    close->OnClick().AddListener([self] {
      if (MainMenuUi* menu = self.Get()) menu->CloseStore();
    });
  }
  if (StoreManager* store = StoreManager::Instance()) store->InitializeStore();
  // Puts content, store and camera into the closed state, whatever state the scene was saved in.
  CloseStore();
  loaded_ = GameManager::LoadingFinishedEvent.SubscribeScoped([self] {
    if (MainMenuUi* menu = self.Get()) menu->GameManager_LoadingFinishedEvent();
  });
  if (engine::Button* noAds = noAdsButton.Get()) {
    // Read once, at start. A purchase made later hides the button through UiManagerNew::NoAdsBuy.
    if (Values::NoAds()) {
      noAds->GetGameObject()->SetActive(false);
    } else {
      noAds->OnClick().AddListener([] {
        UiManagerNew* screens = UiManagerNew::Instance();
        if (engine::GameObject* popup = screens ? screens->noAdsPopup.Get() : nullptr) popup->SetActive(true);
      });
    }
  }
}

void MainMenuUi::OnEnable() {
  engine::ObjectRef<MainMenuUi> self = this;
  gold_ = GameManager::GoldCountChanged.SubscribeScoped([self](int gold) {
    if (MainMenuUi* menu = self.Get()) menu->ShowGold(gold);
  });
}

void MainMenuUi::OnDisable() { gold_ = {}; }

void MainMenuUi::OnDestroy() { loaded_ = {}; }

void MainMenuUi::GameManager_LoadingFinishedEvent() {
  engine::Button* record = recordButton.Get();
  // Without a record button there is no position to hand over either, so the no-ads button stays
  // where it is.
  if (!record) return;
  if (engine::Button* noAds = noAdsButton.Get(); noAds && !FirebaseController::RecordOn) {
    // The cast yields null for a transform that is not a RectTransform, and the move is then
    // skipped. An anchored position is measured from the anchors, so the two buttons only land on
    // the same spot if they share parent and anchors.
    auto* from = dynamic_cast<engine::RectTransform*>(record->GetGameObject()->GetTransform());
    auto* to = dynamic_cast<engine::RectTransform*>(noAds->GetGameObject()->GetTransform());
    if (from && to) to->SetAnchoredPosition(from->AnchoredPosition());
  }
  record->GetGameObject()->SetActive(FirebaseController::RecordOn);
}

void MainMenuUi::Show(bool value) {
  UiPanelBase::Show(value);
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // Gold may have changed while the menu was disabled and its subscription dropped, so the count
  // is read afresh.
  ShowGold(manager->GoldCount());
  CheckForBonusLevel();
  if (manager->showMapPopup) {
    if (engine::Image* picture = newMapPopupImage.Get()) picture->SetSprite(MapPicture(GetUnlockedMapID()));
    if (engine::GameObject* popup = popupPanel.Get()) popup->SetActive(true);
    // The flag is used up here. Show runs on every panel change, and a flag left set would open
    // the pop-up again each time.
    manager->showMapPopup = false;
  }
}

// Exactly one of the three conditions holds: bonus in English, bonus in another language, or no
// bonus. Without a GameManager there is no bonus and the season bar shows.
void MainMenuUi::CheckForBonusLevel() {
  GameManager* manager = GameManager::Instance();
  const bool bonus = manager && manager->ShouldGoBonusMode();
  const bool english = PanelLanguageIsEnglish();
  if (engine::GameObject* title = bonusLevelTitle.Get()) title->SetActive(bonus && english);
  if (engine::GameObject* title = bonusLevelTitleForeign.Get()) title->SetActive(bonus && !english);
  if (ProgressBarScript* bar = progressBarScript.Get()) bar->GetGameObject()->SetActive(!bonus);
}

// Walks the maps in play order, not by index. If the order has indices 0, 2, 1 and only 0 is
// completed, the result is 2. When all are completed the result is the list's size minus one, so
// an empty list gives -1, for which MapPicture returns null.
MapIndex MainMenuUi::GetUnlockedMapID() const {
  GameManager* manager = GameManager::Instance();
  if (!manager) return MapIndex(0);
  const std::vector<MapIndex> completed = Values::GetCompletedMapIDs();
  for (MapId id : manager->mapList) {
    if (std::find(completed.begin(), completed.end(), id.ToIndex()) == completed.end()) return id.ToIndex();
  }
  return MapIndex(static_cast<int>(manager->mapList.size()) - 1);
}

std::shared_ptr<engine::Sprite> MainMenuUi::MapPicture(MapIndex index) const {
  // The sign is tested first because the cast to size_t below would turn a negative index into a
  // huge one.
  if (index.value < 0 || index.value >= static_cast<int>(mapSprites.size())) return nullptr;
  return mapSprites[static_cast<size_t>(index.value)];
}

// Each reference is checked by itself, so a missing store panel or camera does not keep the other
// parts from switching.
void MainMenuUi::OpenStore() {
  if (engine::GameObject* content = mainPanel.Get()) content->SetActive(false);
  if (engine::GameObject* store = storePanel.Get()) store->SetActive(true);
  if (engine::Camera* camera = mainCamera.Get()) camera->SetEnabled(false);
}

void MainMenuUi::CloseStore() {
  if (engine::GameObject* content = mainPanel.Get()) content->SetActive(true);
  if (engine::GameObject* store = storePanel.Get()) store->SetActive(false);
  if (engine::Camera* camera = mainCamera.Get()) camera->SetEnabled(true);
}

void MainMenuUi::ShowGold(int gold) {
  if (engine::Text* text = goldText.Get()) text->SetText(std::to_string(gold));
}

}  // namespace GameUI
