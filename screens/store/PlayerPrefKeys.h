#pragma once

#include <string>

#include "screens/store/StoreItemType.h"

namespace GameUI {

/// The names of the skin store's keys in the key-value store.
struct PlayerPrefKeys {
  /// "PurchasedStoreItems_<kind>": the text of every bought id of the kind, each written "_<id>_", in purchase order.
  static std::string PurchasedStoreItems(StoreItemType type);
  /// "StoreItemInUse_<kind>": the id of the kind's item in use.
  static std::string StoreItemInUse(StoreItemType type);
};

}  // namespace GameUI
