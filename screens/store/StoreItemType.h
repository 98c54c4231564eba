#pragma once

#include <string_view>

namespace GameUI {

/// The kinds of items the skin store sells, one tab each.
enum class StoreItemType { Tshirt = 0, Animation = 1, Character = 2 };

/// The kind's name as the stored keys spell it: "Tshirt", "Animation", "Character".
std::string_view StoreItemTypeName(StoreItemType type);

}  // namespace GameUI
