#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "ScreensBridgeFakes.h"
#include "ScreensFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/canvas/Button.h"
#include "engine/render/Material.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/racer/CharacterBase.h"
#include "race/racer/Controller.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/store/PlayerPrefKeys.h"
#include "screens/store/StoreManager.h"

namespace screens_tests {
namespace {

using engine::PlayerPrefs;
using GameUI::ItemTypeData;
using GameUI::PlayerPrefKeys;
using GameUI::StoreItemScript;
using GameUI::StoreItemType;
using GameUI::StoreManager;

constexpr const char* storePath = "GameScreens(Clone)/Screens/Store";

std::shared_ptr<engine::Texture2D> Look(const std::string& name) {
  return engine::Resources::Load<engine::Texture2D>("Racers/Looks/" + name);
}

/// The shipped screens with the shipped store, which the menu prepared and closed when the scene started.
class StoreTest : public ScreensFixture {
 protected:
  StoreTest()
      : store(StoreManager::Instance()), menu(dynamic_cast<GameUI::MainMenuUi*>(screens->mainMenuPanel.Get())) {}

  /// Opens the store with `gold` to spend, as the menu's store button does.
  void Open(int gold) {
    manager->SetGoldCount(gold);
    ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/MainMenu/Content/Store"));
  }

  StoreItemScript* Item(StoreItemType type, int id) const { return store->GetItemWithData(type, id); }
  std::string SlotPath(const char* tab, int id) const {
    return fmt::format("{}/Bottom/{}/Content/Item{:02}", storePath, tab, id);
  }
  engine::Button* Buy() const { return store->buyButton.Get(); }
  bool BuyShown() const { return Buy()->GetGameObject()->ActiveSelf(); }
  static bool Shown(const engine::ObjectRef<engine::GameObject>& object) { return object->ActiveSelf(); }
  static std::string Bought(StoreItemType type) {
    return PlayerPrefs::GetString(PlayerPrefKeys::PurchasedStoreItems(type));
  }
  static int InUse(StoreItemType type) { return PlayerPrefs::GetInt(PlayerPrefKeys::StoreItemInUse(type), -1); }
  GameUI::StoreModelScript* Preview() const { return store->storeModel.Get(); }

  StoreManager* store = nullptr;
  GameUI::MainMenuUi* menu = nullptr;
};

TEST_F(StoreTest, AFreshInstallWearsEachKindsFreeDefaultFirstAndInUse) {
  ASSERT_TRUE(store && menu);
  // Prepared and closed by the menu when the scene started, and the preview racer with it.
  EXPECT_FALSE(Find(storePath)->ActiveSelf());
  EXPECT_FALSE(store->storeModel->GetGameObject()->ActiveSelf());
  Open(0);
  EXPECT_TRUE(Find(storePath)->ActiveSelf());
  EXPECT_TRUE(store->storeModel->GetGameObject()->ActiveSelf());
  for (const ItemTypeData& tab : store->typeDatas) {
    ASSERT_FALSE(tab.Items.empty());
    const StoreItemScript* first = tab.Items.front().Get();
    EXPECT_TRUE(first->defaultItem);
    EXPECT_EQ(first->price, 0);
    EXPECT_EQ(tab.DefaultItemId, first->itemId);
    EXPECT_EQ(store->ItemInUse(tab.type), first);
    EXPECT_TRUE(StoreManager::IsItemPurchased(*first));
    // The others follow by price, none bought.
    for (size_t i = 1; i < tab.Items.size(); ++i) {
      EXPECT_FALSE(StoreManager::IsItemPurchased(*tab.Items[i]));
      if (i > 1) {
        EXPECT_LE(tab.Items[i - 1]->price, tab.Items[i]->price) << i;
      }
      EXPECT_EQ(tab.Items[i]->GetTransform()->GetSiblingIndex(), static_cast<int>(i));
    }
  }
  // The first tab is open on its item in use: selected, reading "in use", and nothing to buy.
  const StoreItemScript* shirt = store->SelectedItem();
  ASSERT_TRUE(shirt);
  EXPECT_EQ(shirt->itemType, StoreItemType::Tshirt);
  EXPECT_EQ(shirt->useText->GetText(), "[itemInUse]");
  EXPECT_TRUE(Shown(shirt->selectedItemSign));
  EXPECT_FALSE(Shown(shirt->pricePanel));
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 0);
  // The racer's shirt as the race has always dressed it, the first character and the first dance.
  EXPECT_EQ(store->TshirtInUse(), Look("Color02"));
  EXPECT_EQ(store->CharacterInUse(), 0);
  EXPECT_EQ(store->AnimationInUse(), 0);
  // No rewarded advert can be shown, so there is no free gold to offer.
  EXPECT_FALSE(store->coinRewardButton->GetGameObject()->ActiveSelf());
}

// Tapping an item not bought previews it and offers it; buying spends its price, records it whole and puts it in use;
// a second purchase of the kind is appended; tapping a bought item puts it back in use at once.
TEST_F(StoreTest, BuyingSpendsTheGoldRecordsTheIdAndPutsTheItemInUse) {
  Open(1000);
  StoreItemScript* three = Item(StoreItemType::Tshirt, 3);
  StoreItemScript* seven = Item(StoreItemType::Tshirt, 7);
  ASSERT_TRUE(three && seven);
  const int gold = 1000;

  ASSERT_TRUE(Tap(SlotPath("Shirts", 3)));
  EXPECT_EQ(store->SelectedItem(), three);
  EXPECT_EQ(Preview()->material->mainTexture, three->tshirtTexture);
  EXPECT_TRUE(BuyShown());
  EXPECT_TRUE(Buy()->Interactable());
  EXPECT_EQ(store->buyButtonPriceText->GetText(), std::to_string(three->price));
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 0) << "a preview changes nothing";
  EXPECT_EQ(Bought(StoreItemType::Tshirt), "");

  Buy()->Press();
  EXPECT_EQ(manager->GoldCount(), gold - three->price);
  EXPECT_EQ(PlayerPrefs::GetInt("PlayerGoldCount"), gold - three->price);
  EXPECT_EQ(Bought(StoreItemType::Tshirt), "_3_");
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 3);
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(Shown(three->pricePanel));
  EXPECT_EQ(three->useText->GetText(), "[itemInUse]");
  EXPECT_EQ(store->TshirtInUse(), three->tshirtTexture);

  store->OnItemClicked(seven);
  Buy()->Press();
  EXPECT_EQ(Bought(StoreItemType::Tshirt), "_3__7_");
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 7);
  EXPECT_EQ(manager->GoldCount(), gold - three->price - seven->price);
  EXPECT_EQ(three->useText->GetText(), "[use]");

  ASSERT_TRUE(Tap(SlotPath("Shirts", 3)));
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 3);
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(manager->GoldCount(), gold - three->price - seven->price) << "nothing is paid twice";
}

TEST_F(StoreTest, AnItemOutOfReachIsLockedAndItsPurchaseRefused) {
  StoreItemScript* cheap = nullptr;
  StoreItemScript* dear = nullptr;
  Open(0);
  for (const auto& entry : store->typeDatas[0].Items) {
    if (entry->price > 0 && (!cheap || entry->price < cheap->price)) cheap = entry.Get();
    if (!dear || entry->price > dear->price) dear = entry.Get();
  }
  ASSERT_TRUE(cheap && dear && cheap->price < dear->price);
  manager->SetGoldCount(cheap->price);  // the gold changes while the store is open: finish-panel rewards
  EXPECT_FALSE(Shown(cheap->lockIcon));
  EXPECT_TRUE(Shown(dear->lockIcon));

  store->OnItemClicked(dear);
  EXPECT_TRUE(BuyShown());
  EXPECT_FALSE(Buy()->Interactable());
  EXPECT_FALSE(Shown(dear->selectedItemSign)) << "a locked slot shows its lock, not the selected sign";
  // Even a tap that reaches the button buys nothing.
  Buy()->SetInteractable(true);
  Buy()->Press();
  EXPECT_EQ(manager->GoldCount(), cheap->price);
  EXPECT_EQ(Bought(StoreItemType::Tshirt), "");
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 0);

  manager->SetGoldCount(dear->price);
  EXPECT_TRUE(Buy()->Interactable());
  EXPECT_FALSE(Shown(dear->lockIcon));
}

// Bought ids are matched whole: 1 and 11 are different items whatever the stored text holds.
TEST_F(StoreTest, BoughtIdsAreMatchedWhole) {
  Open(0);
  const StoreItemScript* one = Item(StoreItemType::Tshirt, 1);
  const StoreItemScript* eleven = Item(StoreItemType::Tshirt, 11);
  ASSERT_TRUE(one && eleven && one->price > 0 && eleven->price > 0);
  struct Case {
    const char* stored;
    bool oneBought;
    bool elevenBought;
  };
  for (const Case& c : std::vector<Case>{{"", false, false},
                                         {"_1_", true, false},
                                         {"_11_", false, true},
                                         {"_1__11_", true, true},
                                         {"_111__21__110_", false, false},
                                         {"_11__1_", true, true}}) {
    PlayerPrefs::SetString(PlayerPrefKeys::PurchasedStoreItems(StoreItemType::Tshirt), c.stored);
    EXPECT_EQ(StoreManager::IsItemPurchased(*one), c.oneBought) << c.stored;
    EXPECT_EQ(StoreManager::IsItemPurchased(*eleven), c.elevenBought) << c.stored;
  }
  // Another kind's text never counts.
  PlayerPrefs::SetString(PlayerPrefKeys::PurchasedStoreItems(StoreItemType::Tshirt), "");
  PlayerPrefs::SetString(PlayerPrefKeys::PurchasedStoreItems(StoreItemType::Character), "_1__11_");
  EXPECT_FALSE(StoreManager::IsItemPurchased(*one));
}

TEST_F(StoreTest, TheKeysAreNamedByKind) {
  EXPECT_EQ(PlayerPrefKeys::PurchasedStoreItems(StoreItemType::Tshirt), "PurchasedStoreItems_Tshirt");
  EXPECT_EQ(PlayerPrefKeys::PurchasedStoreItems(StoreItemType::Animation), "PurchasedStoreItems_Animation");
  EXPECT_EQ(PlayerPrefKeys::StoreItemInUse(StoreItemType::Character), "StoreItemInUse_Character");
}

// A stored item in use that the store no longer sells reads as the kind's default item, for the race and in the
// store, which then stores the default.
TEST_F(StoreTest, AnUnknownStoredItemInUseReadsAsTheDefault) {
  PlayerPrefs::SetInt(PlayerPrefKeys::StoreItemInUse(StoreItemType::Tshirt), 99);
  PlayerPrefs::SetInt(PlayerPrefKeys::StoreItemInUse(StoreItemType::Character), -1);
  PlayerPrefs::SetInt(PlayerPrefKeys::StoreItemInUse(StoreItemType::Animation), 40);
  // The race may dress the racer before the store is opened.
  EXPECT_EQ(store->TshirtInUse(), Look("Color02"));
  EXPECT_EQ(store->CharacterInUse(), 0);
  EXPECT_EQ(store->AnimationInUse(), 0);
  Open(0);
  ASSERT_TRUE(Tap(std::string(storePath) + "/Bottom/ShirtsTab"));
  EXPECT_EQ(store->SelectedItem(), Item(StoreItemType::Tshirt, 0));
  EXPECT_EQ(InUse(StoreItemType::Tshirt), 0);
}

// The preview racer shows the item selected: a character's model alone, a shirt on it, a dance played from its
// start; opening a tab brings back the items in use, standing idle.
TEST_F(StoreTest, ThePreviewShowsTheSelectedItemOnTheRacer) {
  Open(0);
  GameUI::StoreModelScript* preview = Preview();
  ASSERT_TRUE(preview && preview->GetGameObject()->ActiveInHierarchy());
  auto shownModels = [&] {
    std::vector<int> ids;
    for (const auto& model : preview->characters)
      if (model->GetGameObject()->ActiveSelf()) ids.push_back(model->id);
    return ids;
  };
  EXPECT_EQ(shownModels(), std::vector<int>{0});

  store->SelectTab(2);
  store->OnItemClicked(Item(StoreItemType::Character, 2));
  EXPECT_EQ(shownModels(), std::vector<int>{2});
  EXPECT_EQ(preview->activeCharacter->material, preview->material);
  store->OnItemClicked(Item(StoreItemType::Tshirt, 12));
  EXPECT_EQ(preview->material->mainTexture, Item(StoreItemType::Tshirt, 12)->tshirtTexture);

  store->SelectTab(1);
  store->OnItemClicked(Item(StoreItemType::Animation, 3));
  Step();
  engine::Animator* animator = preview->activeCharacter->GetAnim();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dance Tree"));
  EXPECT_FLOAT_EQ(animator->GetFloat("DanceType"), 3.0f);

  store->SelectTab(0);
  Step();
  EXPECT_EQ(shownModels(), std::vector<int>{0}) << "nothing was bought: the items in use come back";
  EXPECT_EQ(preview->material->mainTexture, Look("Color02"));
  EXPECT_TRUE(preview->activeCharacter->GetAnim()->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  // The preview's shirt is its own: the racers' shirt asset keeps its texture.
  EXPECT_EQ(engine::Resources::Load<engine::Material>("Racers/Materials/Shirt")->mainTexture, Look("Color02"));

  ASSERT_TRUE(Tap(std::string(storePath) + "/Close"));
  EXPECT_FALSE(Find(storePath)->ActiveSelf());
  EXPECT_FALSE(preview->GetGameObject()->ActiveSelf()) << "the preview goes with the store";
}

// The free-gold button shows only while the advert bridge has a rewarded advert ready (the shipped bridge answers the
// no-ads flag, which nothing in the game sets, so it stays hidden there); a tap reports itself, and only an advert
// watched through pays the 75 gold and reports the reward.
TEST_F(StoreTest, TheFreeGoldButtonPaysForAWatchedAdvert) {
  const std::string freeGold = std::string(storePath) + "/Bottom/FreeGold";
  struct Case {
    const char* what;
    bool ready;
    bool watched;
    int gold;
    std::vector<std::string> reports;
  };
  const Case cases[] = {
      {"no rewarded advert ready", false, true, 100, {}},
      {"an advert watched through",
       true,
       true,
       175,
       {"FreeGoldButtonClicked", "showRewarded", "LogEvent", "FreeGoldButtonCompleted"}},
      {"an advert left early", true, false, 100, {"FreeGoldButtonClicked", "showRewarded"}},
  };
  for (const Case& c : cases) {
    ScreensBridgeFakes bridges;
    bridges.rewardedReady = c.ready;
    bridges.rewardedWatched = c.watched;
    Open(100);
    EXPECT_EQ(Find(freeGold)->ActiveSelf(), c.ready) << c.what;
    if (c.ready) {
      EXPECT_TRUE(Tap(freeGold)) << c.what;
    }
    EXPECT_EQ(manager->GoldCount(), c.gold) << c.what;
    EXPECT_EQ(bridges.journal, c.reports) << c.what;
    menu->CloseStore();
  }
}

// The race dresses the player's racer in the items in use, keeps the player's shirt off every computer racer, and
// dances the dance in use at the finish.
TEST_F(StoreTest, TheRaceWearsTheItemsInUse) {
  Open(100000);
  for (auto [type, id] : {std::pair{StoreItemType::Tshirt, 1}, std::pair{StoreItemType::Character, 2},
                          std::pair{StoreItemType::Animation, 3}}) {
    store->OnItemClicked(Item(type, id));
    Buy()->Press();
    ASSERT_EQ(InUse(type), id);
  }
  const auto shirt = Look("Color01");  // a plain colour, as the computer racers wear in the first seasons
  ASSERT_EQ(store->TshirtInUse(), shirt);
  menu->CloseStore();

  StartSearching();
  ASSERT_TRUE(RunMatchmaking());
  Controller* player = manager->players.front().Get();
  EXPECT_EQ(player->activeCharacterId, 2);
  ASSERT_TRUE(player->activeCharacter);
  EXPECT_EQ(player->activeCharacter->id, 2);
  EXPECT_EQ(player->playerMaterial->mainTexture, shirt);
  for (size_t i = 1; i < manager->players.size(); ++i) {
    const Controller* rival = manager->players[i].Get();
    if (rival && rival->isPlayerActive) {
      EXPECT_NE(rival->playerMaterial->mainTexture, shirt) << i;
    }
  }
  player->FinishRace(true);
  EXPECT_FLOAT_EQ(player->GetCurrentAnim()->GetFloat("DanceType"), 3.0f);
}

}  // namespace
}  // namespace screens_tests
