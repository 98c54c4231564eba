/*
 * Runs the skin store: tabs, selection, purchases and the preview model. A tap on a slot reaches
 * `OnItemClicked`, which puts a bought item in use or offers an unbought one for sale, and
 * `SelectItem` then updates the preview and the marks. Bought ids and the items in use live in
 * PlayerPrefs, and slots read them back through the query methods here. `InitializeStore` builds
 * the ordered slot lists; before it runs, queries collect the slots afresh. The first instance to
 * wake is the one in charge, and a later one destroys its own object.
 */
#include "screens/store/StoreManager.h"

#include <string>

#include "engine/assets/AssetJson.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/diagnostics/Log.h"
#include "engine/json/MathJson.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/bridges/Bridge.h"
#include "race/bridges/IAdManager.h"
#include "race/bridges/IAnalyticsManager.h"
#include "race/bridges/IMyBrickly.h"
#include "race/flow/GameManager.h"
#include "screens/store/PlayerPrefKeys.h"

namespace GameUI {

namespace {

int Gold() {
  const GameManager* manager = GameManager::Instance();
  return manager ? manager->GoldCount() : 0;
}

/// The bought ids of the stored text, each written "_<id>_": the text split at its underscores.
bool HoldsId(const std::string& bought, int itemId) {
  // Whole pieces are compared, so id 1 does not match 12. The text "_7__12_" splits into "", "7",
  // "", "12" and "", and the empty pieces match no id.
  const std::string id = std::to_string(itemId);
  std::size_t start = 0;
  // The bound includes the size so that a last piece without a closing underscore is also
  // compared; after it, `start` passes the size and the loop ends.
  while (start <= bought.size()) {
    std::size_t end = bought.find('_', start);
    if (end == std::string::npos) end = bought.size();
    if (bought.compare(start, end - start, id) == 0) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

void StoreManager::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("typeDatas", typeDatas);
  visitor.Field("selectedTabImage", selectedTabImage);
  visitor.Field("unselectedTabImage", unselectedTabImage);
  visitor.Field("selectedTabColor", selectedTabColor);
  visitor.Field("unselectedTabColor", unselectedTabColor);
  visitor.Field("selectedTabSize", selectedTabSize);
  visitor.Field("unselectedTabSize", unselectedTabSize);
  visitor.Field("storeModel", storeModel);
  visitor.Field("buyButton", buyButton);
  visitor.Field("buyButtonPriceText", buyButtonPriceText);
  visitor.Field("coinRewardButton", coinRewardButton);
}

void StoreManager::Awake() {
  // A duplicate leaves before it touches the bridge, so the installed store stays in place. The
  // other lifecycle methods compare with `instance_` for the same reason.
  if (instance_ && instance_.Get() != this) {
    engine::Object::Destroy(GetGameObject());
    return;
  }
  instance_ = this;
  Bridge<IStoreManager>::Install(this);
}

void StoreManager::OnEnable() {
  if (instance_.Get() != this) return;
  if (StoreModelScript* model = storeModel.Get()) model->GetGameObject()->SetActive(true);
  if (engine::Button* button = coinRewardButton.Get()) {
    // Checked only on enabling, so an advert that becomes ready while the store is open does not
    // bring the button up.
    const IAdManager* ads = Bridge<IAdManager>::Get();
    button->GetGameObject()->SetActive(ads && ads->isRewardedReady());
  }
  engine::ObjectRef<StoreManager> self = this;
  gold_ = GameManager::GoldCountChanged.SubscribeScoped([self](int) {
    if (StoreManager* store = self.Get()) store->UpdateUi();
  });
  // The gold may have changed while the store was closed: the locks and the buy button read it again.
  UpdateUi();
}

void StoreManager::OnDisable() {
  // Ends the subscription made in `OnEnable`, so a closed store does not refresh on changes of
  // gold.
  gold_ = {};
  if (instance_.Get() != this) return;
  if (StoreModelScript* model = storeModel.Get()) model->GetGameObject()->SetActive(false);
}

void StoreManager::OnDestroy() {
  gold_ = {};
  if (instance_.Get() != this) return;
  instance_ = nullptr;
  Bridge<IStoreManager>::Uninstall(this);
}

void StoreManager::InitializeStore() {
  for (std::size_t t = 0; t < typeDatas.size(); ++t) typeDatas[t].Initialize(static_cast<int>(t));
  // Set once all tabs have their lists and before `SelectTab`, whose queries then use those lists
  // instead of collecting the slots again.
  initialized_ = true;
  SelectTab(0);
  if (engine::Button* button = buyButton.Get()) {
    engine::ObjectRef<StoreManager> self = this;
    button->OnClick().AddListener([self] {
      StoreManager* store = self.Get();
      StoreItemScript* selected = store ? store->SelectedItem() : nullptr;
      // The gold is checked here at the moment of the tap, because `PurchaseItem` deducts the
      // price without checking.
      if (selected && Gold() >= selected->price) store->PurchaseItem(selected);
    });
  }
  if (engine::Button* button = coinRewardButton.Get()) {
    engine::ObjectRef<StoreManager> self = this;
    button->OnClick().AddListener([self] {
      if (StoreManager* store = self.Get()) store->OnFreeGoldClicked();
    });
  }
}

void StoreManager::OnFreeGoldClicked() {
  if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->FreeGoldButtonClicked();
  IAdManager* ads = Bridge<IAdManager>::Get();
  if (!ads) return;  // no advert to watch, no gold
  // The callback captures nothing and looks the managers up when it runs, so the reward does not
  // depend on the store still existing.
  ads->showRewarded([] {
    if (GameManager* manager = GameManager::Instance()) manager->SetGoldCount(manager->GoldCount() + freeGoldReward);
    if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::GetMoreMoneyForAds, "");
    if (IAnalyticsManager* analytics = Bridge<IAnalyticsManager>::Get()) analytics->FreeGoldButtonCompleted();
  });
}

void StoreManager::SelectTab(int tabIndex) {
  // Returns the preview to the stored character and shirt, dropping any item that was only tried
  // on. The animation is stopped before the loop, because on the animation tab the click on the
  // item in use starts it again.
  if (StoreModelScript* model = storeModel.Get()) {
    model->SetActiveCharacter(CharacterInUse());
    model->SetCharacterTexture(TshirtInUse());
    model->StopAnimation();
  }
  for (std::size_t j = 0; j < typeDatas.size(); ++j) {
    const ItemTypeData& data = typeDatas[j];
    const bool selected = static_cast<int>(j) == tabIndex;
    if (selected) {
      const StoreItemScript* inUse = ItemInUse(data.type);
      for (const auto& entry : data.Items) {
        StoreItemScript* item = entry.Get();
        if (!item) continue;
        // Opening a tab acts like a tap on its item in use, which sets the selection and the buy
        // button. An index that matches no tab selects nothing and hides the containers.
        if (item == inUse) OnItemClicked(item);
        item->UpdateUi();
      }
    }
    if (engine::Button* tab = data.tab.Get()) {
      if (auto* image = tab->GetComponent<engine::Image>()) {
        image->SetColor(selected ? selectedTabColor : unselectedTabColor);
        image->SetSprite(selected ? selectedTabImage : unselectedTabImage);
      }
      if (auto* rect = dynamic_cast<engine::RectTransform*>(tab->GetTransform())) {
        rect->SetSizeDelta(selected ? selectedTabSize : unselectedTabSize);
      }
    }
    engine::GameObject* container = data.itemContainer.Get();
    if (!container) continue;
    container->SetActive(selected);
    engine::Transform* holder = container->GetTransform();
    auto* content = holder->ChildCount() > 0 ? dynamic_cast<engine::RectTransform*>(holder->GetChild(0)) : nullptr;
    if (content) {
      // Back to the top, the height kept.
      const engine::Vector2 top = content->OffsetMax();
      const engine::Vector2 bottom = content->OffsetMin();
      content->SetOffsetMax({top.x, 0.0f});
      content->SetOffsetMin({bottom.x, bottom.y - top.y});
    }
  }
}

void StoreManager::OnItemClicked(StoreItemScript* storeItem) {
  if (!storeItem) return;
  const bool bought = IsItemPurchased(*storeItem);
  // Stored before `SelectItem`, because the slots refreshed there read the id in use to choose
  // their text. An unbought item is only previewed, and the stored choice stays.
  if (bought) UseItem(*storeItem);
  ShowBuyButton(!bought);
  SelectItem(storeItem);
}

void StoreManager::SelectItem(StoreItemScript* storeItem) {
  if (!storeItem) return;
  if (StoreModelScript* model = storeModel.Get()) {
    switch (storeItem->itemType) {
      case StoreItemType::Character:
        model->SetActiveCharacter(storeItem->characterId);
        break;
      case StoreItemType::Animation:
        model->PlayAnimation(storeItem->animationClipId);
        break;
      case StoreItemType::Tshirt:
        model->SetCharacterTexture(storeItem->tshirtTexture);
        break;
    }
  }
  int defaultItemId = 0;
  // All slots of the kind are visited, so the one selected earlier loses its mark.
  for (StoreItemScript* item : ItemsOf(storeItem->itemType, defaultItemId)) {
    item->ItemSelected(item->itemId == storeItem->itemId);
  }
  // Set before `UpdateBuyButton`, which takes the price from the selected slot.
  _selectedStoreItem = storeItem;
  UpdateBuyButton();
}

// Expects an unbought item that the player can afford; neither is checked here.
void StoreManager::PurchaseItem(StoreItemScript* storeItem) {
  if (!storeItem) return;
  if (IMyBrickly* events = Bridge<IMyBrickly>::Get()) events->LogEvent(IMyBrickly::Event::Buy, "");
  if (GameManager* manager = GameManager::Instance()) manager->SetGoldCount(manager->GoldCount() - storeItem->price);
  const std::string key = PlayerPrefKeys::PurchasedStoreItems(storeItem->itemType);
  // Appends to the stored text: "_7_" followed by item 12 becomes "_7__12_", the form that
  // `HoldsId` splits.
  engine::PlayerPrefs::SetString(key,
                                 engine::PlayerPrefs::GetString(key) + "_" + std::to_string(storeItem->itemId) + "_");
  ShowBuyButton(false);
  UseItem(*storeItem);
  // Comes last, because the slots read both the bought ids and the item in use that were just
  // stored.
  UpdateUi();
}

// Refreshes the slots of the selected item's kind; those of another kind are refreshed when their
// tab is selected. Before the first selection it does nothing.
void StoreManager::UpdateUi() {
  StoreItemScript* selected = _selectedStoreItem.Get();
  if (!selected) return;
  int defaultItemId = 0;
  for (StoreItemScript* item : ItemsOf(selected->itemType, defaultItemId)) item->UpdateUi();
  UpdateBuyButton();
}

void StoreManager::UpdateBuyButton() {
  const StoreItemScript* selected = _selectedStoreItem.Get();
  if (!selected) return;
  if (engine::Text* text = buyButtonPriceText.Get()) text->SetText(std::to_string(selected->price));
  if (engine::Button* button = buyButton.Get()) button->SetInteractable(Gold() >= selected->price);
}

// Free and default items are answered without reading storage, so they need no entry in the bought
// ids.
bool StoreManager::IsItemPurchased(const StoreItemScript& item) {
  if (item.price == 0 || item.defaultItem) return true;
  return HoldsId(engine::PlayerPrefs::GetString(PlayerPrefKeys::PurchasedStoreItems(item.itemType)), item.itemId);
}

// The slots are fetched only for the default id, which is returned when nothing is stored. A
// stored id is returned even if no slot has it, whereas `ItemInUse` falls back to an existing
// slot. Without a store the default is 0.
int StoreManager::ItemIdInUse(StoreItemType itemType) {
  int defaultItemId = 0;
  if (const StoreManager* store = Instance()) store->ItemsOf(itemType, defaultItemId);
  return engine::PlayerPrefs::GetInt(PlayerPrefKeys::StoreItemInUse(itemType), defaultItemId);
}

void StoreManager::UseItem(const StoreItemScript& item) {
  engine::PlayerPrefs::SetInt(PlayerPrefKeys::StoreItemInUse(item.itemType), item.itemId);
}

// The first tab of the kind is taken, and null means that no tab has it.
const ItemTypeData* StoreManager::TypeData(StoreItemType itemType) const {
  for (const ItemTypeData& data : typeDatas) {
    if (data.type == itemType) return &data;
  }
  return nullptr;
}

// Leaves `defaultItemId` untouched when the kind has no tab, so callers set it to 0 first. Once
// initialized, it returns the saved order and skips slots that no longer exist.
std::vector<StoreItemScript*> StoreManager::ItemsOf(StoreItemType itemType, int& defaultItemId) const {
  const ItemTypeData* data = TypeData(itemType);
  if (!data) return {};
  if (!initialized_) return data->CollectItems(defaultItemId);
  std::vector<StoreItemScript*> items;
  for (const auto& entry : data->Items) {
    if (StoreItemScript* item = entry.Get()) items.push_back(item);
  }
  defaultItemId = data->DefaultItemId;
  return items;
}

// Returns null for an unknown id, with no fallback.
StoreItemScript* StoreManager::GetItemWithData(StoreItemType itemType, int itemId) const {
  int defaultItemId = 0;
  for (StoreItemScript* item : ItemsOf(itemType, defaultItemId)) {
    if (item->itemId == itemId) return item;
  }
  return nullptr;
}

StoreItemScript* StoreManager::ItemInUse(StoreItemType itemType) const {
  int defaultItemId = 0;
  const std::vector<StoreItemScript*> items = ItemsOf(itemType, defaultItemId);
  const int stored = engine::PlayerPrefs::GetInt(PlayerPrefKeys::StoreItemInUse(itemType), defaultItemId);
  // The first slot stands in until one with the default id is found. With default 3, slots 3 and 5
  // and a stored id of 9, slot 3 is returned with a warning. The stored id is not corrected. Null
  // is returned only when the kind has no slots.
  StoreItemScript* fallback = items.empty() ? nullptr : items.front();
  for (StoreItemScript* item : items) {
    if (item->itemId == stored) return item;
    if (item->itemId == defaultItemId && fallback->itemId != defaultItemId) fallback = item;
  }
  if (fallback) {
    engine::Log::Warning("the store's {} in use, item {}, is not in the store; item {} is used instead",
                         StoreItemTypeName(itemType), stored, fallback->itemId);
  }
  return fallback;
}

// This and the next two queries also work before `InitializeStore`, since the slots are then
// collected on demand. With no slot of the kind they give null or 0.
std::shared_ptr<engine::Texture2D> StoreManager::TshirtInUse() {
  const StoreItemScript* item = ItemInUse(StoreItemType::Tshirt);
  return item ? item->tshirtTexture : nullptr;
}

int StoreManager::CharacterInUse() {
  const StoreItemScript* item = ItemInUse(StoreItemType::Character);
  return item ? item->characterId : 0;
}

int StoreManager::AnimationInUse() {
  const StoreItemScript* item = ItemInUse(StoreItemType::Animation);
  return item ? item->animationClipId : 0;
}

// Changes only visibility; whether the button can be pressed is decided in `UpdateBuyButton`.
void StoreManager::ShowBuyButton(bool shown) {
  if (engine::Button* button = buyButton.Get()) button->GetGameObject()->SetActive(shown);
}

}  // namespace GameUI
