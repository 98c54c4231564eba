/*
 * Builds the storage keys for purchases and items in use from a fixed prefix and the kind's name.
 */
#include "screens/store/PlayerPrefKeys.h"

namespace GameUI {

// Saved keys contain these names, so changing one would leave earlier purchases under a key no
// longer read.
std::string_view StoreItemTypeName(StoreItemType type) {
  switch (type) {
    case StoreItemType::Tshirt:
      return "Tshirt";
    case StoreItemType::Animation:
      return "Animation";
    case StoreItemType::Character:
      return "Character";
  }
  return "Tshirt";
}

std::string PlayerPrefKeys::PurchasedStoreItems(StoreItemType type) {
  return "PurchasedStoreItems_" + std::string(StoreItemTypeName(type));
}

std::string PlayerPrefKeys::StoreItemInUse(StoreItemType type) {
  return "StoreItemInUse_" + std::string(StoreItemTypeName(type));
}

}  // namespace GameUI
