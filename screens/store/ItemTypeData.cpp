/*
 * Orders the slots of one store tab and connects the tab's button to StoreManager. The ordering
 * reads the purchase state from storage, and `Initialize` keeps the result along with the default
 * id.
 */
#include "screens/store/ItemTypeData.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "screens/store/StoreItemScript.h"
#include "screens/store/StoreManager.h"

namespace GameUI {

std::vector<StoreItemScript*> ItemTypeData::CollectItems(int& defaultItemId) const {
  std::vector<StoreItemScript*> items;
  if (const engine::GameObject* container = itemContainer.Get())
    items = container->GetComponentsInChildren<StoreItemScript>();
  // Both steps are stable, so the price order survives the split by ownership. Prices 0, 10 and 30
  // (default) become 0, 30, 10, as default and free items count as bought; the rotation then gives
  // 30, 0, 10.
  std::stable_sort(items.begin(), items.end(),
                   [](const StoreItemScript* a, const StoreItemScript* b) { return a->price < b->price; });
  std::stable_partition(items.begin(), items.end(),
                        [](const StoreItemScript* item) { return StoreManager::IsItemPurchased(*item); });
  const auto firstDefault =
      std::find_if(items.begin(), items.end(), [](const StoreItemScript* item) { return item->defaultItem; });
  if (firstDefault != items.end()) std::rotate(items.begin(), firstDefault, firstDefault + 1);
  defaultItemId = items.empty() ? 0 : items.front()->itemId;
  for (const StoreItemScript* item : items) {
    if (item->defaultItem) defaultItemId = item->itemId;
  }
  return items;
}

void ItemTypeData::Initialize(int tabIndex) {
  // Each call adds another listener, so a tab should be initialized once.
  if (engine::Button* button = tab.Get()) {
    button->OnClick().AddListener([tabIndex] {
      if (StoreManager* store = StoreManager::Instance()) store->SelectTab(tabIndex);
    });
  }
  Items.clear();
  int index = 0;
  for (StoreItemScript* item : CollectItems(DefaultItemId)) {
    item->GetTransform()->SetSiblingIndex(index++);
    Items.emplace_back(item);
  }
}

}  // namespace GameUI
