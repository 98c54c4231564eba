#pragma once

#include <memory>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "race/bridges/IStoreManager.h"
#include "screens/store/ItemTypeData.h"
#include "screens/store/StoreItemScript.h"
#include "screens/store/StoreModelScript.h"

namespace GameUI {

/// The skin store: the player spends gold on shirts, dances and characters, one tab per kind, and sees the selected
/// item on the preview racer. Per kind it keeps in the key-value store which items are bought and which one is in use
/// (`PlayerPrefKeys`); the race dresses the player's racer and picks its finish dance from the items in use.
///
/// Ids are matched whole: a bought id 11 never counts as id 1. A stored item in use that names no item of its kind
/// (an item taken out of the store) reads as the kind's default item.
class StoreManager : public engine::Behaviour, public IStoreManager {
  ENGINE_TYPE(StoreManager)

  /// One per tab, in tab order.
  std::vector<ItemTypeData> typeDatas;
  std::shared_ptr<engine::Sprite> selectedTabImage;
  std::shared_ptr<engine::Sprite> unselectedTabImage;
  engine::Color selectedTabColor = engine::Color::white;
  engine::Color unselectedTabColor = engine::Color::white;
  engine::Vector2 selectedTabSize;
  engine::Vector2 unselectedTabSize;
  engine::ObjectRef<StoreModelScript> storeModel;
  engine::ObjectRef<engine::Button> buyButton;
  engine::ObjectRef<engine::Text> buyButtonPriceText;
  /// Free gold for a rewarded advert; shown only while the advert bridge says a rewarded advert is ready.
  engine::ObjectRef<engine::Button> coinRewardButton;

  /// The gold a rewarded advert watched through the free-gold button pays.
  static constexpr int freeGoldReward = 75;

  /// The store in use, or null.
  static StoreManager* Instance() { return instance_.Get(); }

  void Describe(engine::FieldVisitor& visitor) override;
  /// Becomes the store in use; a second store removes its own object.
  void Awake() override;
  /// Shows the preview racer, refreshes the slots and follows the gold.
  void OnEnable() override;
  /// Hides the preview racer and stops following the gold.
  void OnDisable() override;
  void OnDestroy() override;

  /// Prepares the tabs, the buy and free-gold buttons and opens the first tab. Called once, when the game's menu
  /// starts.
  void InitializeStore();
  /// The free-gold button: reports the tap, then shows a rewarded advert; one watched through pays `freeGoldReward`
  /// gold and reports it.
  void OnFreeGoldClicked();
  /// Opens tab `tabIndex`: the preview shows the items in use, and the tab's item in use is selected.
  void SelectTab(int tabIndex);
  /// A tap on a slot: a bought item comes into use at once; the buy button shows for an item not bought. Either way
  /// the item is previewed.
  void OnItemClicked(StoreItemScript* storeItem);
  /// Previews `storeItem` and marks it the selected slot of its kind.
  void SelectItem(StoreItemScript* storeItem);
  /// Spends the item's price, records it bought and puts it in use. The caller has checked the gold.
  void PurchaseItem(StoreItemScript* storeItem);
  /// Refreshes every slot of the selected item's kind and the buy button.
  void UpdateUi();
  /// The price of the selected item on the buy button, which takes taps only while the gold reaches it.
  void UpdateBuyButton();
  StoreItemScript* SelectedItem() const { return _selectedStoreItem.Get(); }

  /// Bought: free, a default item, or its id among the kind's bought ids.
  static bool IsItemPurchased(const StoreItemScript& item);
  /// The stored id of the kind's item in use; the kind's default item's id when none is stored.
  static int ItemIdInUse(StoreItemType itemType);
  /// Stores `item` as its kind's item in use.
  static void UseItem(const StoreItemScript& item);

  /// The first slot of the kind with that id, or null.
  StoreItemScript* GetItemWithData(StoreItemType itemType, int itemId) const;
  /// The kind's item in use: the stored one, else the kind's default item; null only for a kind with no slots.
  StoreItemScript* ItemInUse(StoreItemType itemType) const;

  std::shared_ptr<engine::Texture2D> TshirtInUse() override;
  int CharacterInUse() override;
  int AnimationInUse() override;

 private:
  const ItemTypeData* TypeData(StoreItemType itemType) const;
  /// The kind's slots in the order shown, and its default item's id, also before the store is prepared.
  std::vector<StoreItemScript*> ItemsOf(StoreItemType itemType, int& defaultItemId) const;
  void ShowBuyButton(bool shown);

  engine::ObjectRef<StoreItemScript> _selectedStoreItem;
  bool initialized_ = false;
  engine::ScopedSubscription gold_;

  static inline engine::ObjectRef<StoreManager> instance_;
};

}  // namespace GameUI
