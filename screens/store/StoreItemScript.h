#pragma once

#include <memory>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "screens/store/StoreItemType.h"

namespace engine {
class Texture2D;
}

namespace GameUI {

/// One slot of the skin store: an item of one kind with its price, what it puts on the preview racer, and the marks
/// that tell whether it is bought, in use, selected or out of reach. A tap on the slot goes to the store.
class StoreItemScript : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(StoreItemScript)

  /// Unique within its kind: the id the stored keys name.
  int itemId = 0;
  StoreItemType itemType = StoreItemType::Tshirt;
  /// In gold; an item of price 0 is owned from the start.
  int price = 0;
  engine::ObjectRef<engine::Image> background;
  /// The item's picture.
  engine::ObjectRef<engine::Image> itemTexture;
  std::shared_ptr<engine::Sprite> selectedItemSprite;
  std::shared_ptr<engine::Sprite> unselectedItemSprite;
  engine::ObjectRef<engine::GameObject> selectedItemSign;
  /// "use" or "itemInUse", shown on bought items.
  engine::ObjectRef<engine::Text> useText;
  engine::ObjectRef<engine::GameObject> pricePanel;
  engine::ObjectRef<engine::Text> priceText;
  /// Optional: shown with the price panel.
  engine::ObjectRef<engine::GameObject> lockedPanel;
  /// Shown while the item is not bought and the gold does not reach its price.
  engine::ObjectRef<engine::GameObject> lockIcon;
  /// Owned from the start: the kind's default item.
  bool defaultItem = false;
  /// What the item shows on the racer, by kind: the shirt texture, the dance, the character model.
  std::shared_ptr<engine::Texture2D> tshirtTexture;
  int animationClipId = 0;
  int characterId = 0;

  void Describe(engine::FieldVisitor& visitor) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  /// The use text, the price and the lock after the item's bought state, the item in use and the gold.
  void UpdateUi();
  /// Marks the slot selected or not: its background, and the selected sign while the lock is hidden.
  void ItemSelected(bool value);
  /// Hides the price panel.
  void ItemPurchased();

 private:
  void RefreshUseText();
};

}  // namespace GameUI
