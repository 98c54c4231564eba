#pragma once

#include <vector>

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/json/JsonRecord.h"
#include "screens/store/StoreItemType.h"

namespace GameUI {

class StoreItemScript;

/// One tab of the skin store: its kind, its tab control and the object that holds its slots.
struct ItemTypeData {
  StoreItemType type = StoreItemType::Tshirt;
  engine::ObjectRef<engine::Button> tab;
  engine::ObjectRef<engine::GameObject> itemContainer;

  /// The tab's slots in the order shown: the default item first, then bought items before the others, each group by
  /// price. Built by `Initialize`.
  std::vector<engine::ObjectRef<StoreItemScript>> Items;
  /// The id of the kind's default item (the last marked, when several are); set by `Initialize`.
  int DefaultItemId = 0;

  ENGINE_RECORD(ItemTypeData, type, tab, itemContainer)

  /// Prepares tab `tabIndex`: a tap on its tab selects it, the active slots under the container are put in the order
  /// shown (the scene's order follows) and the default item is found.
  void Initialize(int tabIndex);
  /// The active slots under the container in the order shown, with the default item's id, without changing anything:
  /// what `Initialize` builds, for a reader that comes before it.
  std::vector<StoreItemScript*> CollectItems(int& defaultItemId) const;
};

}  // namespace GameUI
