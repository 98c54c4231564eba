/*
 * Shows the state of one store slot and forwards taps to StoreManager. It keeps no purchase state
 * of its own: whether the item is bought or in use is asked of StoreManager at each refresh, and
 * the gold of GameManager. The store therefore has to refresh its slots after a purchase or a
 * change of gold.
 */
#include "screens/store/StoreItemScript.h"

#include <string>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "race/flow/GameManager.h"
#include "screens/panels/PanelTexts.h"
#include "screens/store/StoreManager.h"

namespace GameUI {

namespace {

void SetShown(const engine::ObjectRef<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.Get()) target->SetActive(shown);
}

// Without a GameManager the gold counts as 0, so unbought items with a positive price show as
// locked.
int Gold() {
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->GoldCount() : 0;
}

}  // namespace

void StoreItemScript::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("itemId", itemId);
  visitor.Field("itemType", itemType);
  visitor.Field("price", price);
  visitor.Field("background", background);
  visitor.Field("itemTexture", itemTexture);
  visitor.Field("selectedItemSprite", selectedItemSprite);
  visitor.Field("unselectedItemSprite", unselectedItemSprite);
  visitor.Field("selectedItemSign", selectedItemSign);
  visitor.Field("useText", useText);
  visitor.Field("pricePanel", pricePanel);
  visitor.Field("priceText", priceText);
  visitor.Field("lockedPanel", lockedPanel);
  visitor.Field("lockIcon", lockIcon);
  visitor.Field("defaultItem", defaultItem);
  visitor.Field("tshirtTexture", tshirtTexture);
  visitor.Field("animationClipId", animationClipId);
  visitor.Field("characterId", characterId);
}

void StoreItemScript::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (StoreManager* store = StoreManager::Instance()) store->OnItemClicked(this);
}

void StoreItemScript::RefreshUseText() {
  const bool bought = StoreManager::IsItemPurchased(*this);
  if (engine::Text* text = useText.Get()) {
    text->SetText(PanelText(StoreManager::ItemIdInUse(itemType) == itemId ? "itemInUse" : "use"));
    text->GetGameObject()->SetActive(bought);
  }
}

void StoreItemScript::UpdateUi() {
  const bool bought = StoreManager::IsItemPurchased(*this);
  RefreshUseText();
  if (engine::Text* text = priceText.Get()) text->SetText(std::to_string(price));
  SetShown(pricePanel, !bought);
  SetShown(lockedPanel, !bought);
  // Gold equal to the price is enough: at price 100 the lock shows with 99 gold and is hidden with
  // 100.
  SetShown(lockIcon, !bought && Gold() < price);
}

void StoreItemScript::ItemSelected(bool value) {
  // Selecting a bought item also puts it in use, so the slot that was in use before must change
  // its text too.
  RefreshUseText();
  if (engine::Image* image = background.Get()) image->SetSprite(value ? selectedItemSprite : unselectedItemSprite);
  // A slot out of reach shows its lock instead of the selected sign.
  const engine::GameObject* lock = lockIcon.Get();
  // Reads the lock as the last `UpdateUi` left it.
  SetShown(selectedItemSign, value && !(lock && lock->ActiveSelf()));
}

void StoreItemScript::ItemPurchased() { SetShown(pricePanel, false); }

}  // namespace GameUI
