/*
 * Checks the main menu inside the complete set of screens: what it shows after a panel change, and
 * what its buttons, nickname field and store do. Most tests set state on the manager, the stored
 * values or the language first and then call ShowPanel, because that call makes the menu reread
 * them. Order matters there: state changed after the call may not show until the next one. The
 * remaining tests press buttons or call the menu's handlers and read the active flags, the shown
 * panel or the fake bridges' journal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScreensBridgeFakes.h"
#include "ScreensFixture.h"
#include "engine/canvas/Button.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/progress/Values.h"
#include "race/tuning/FirebaseController.h"
#include "screens/menu/MainMenuUi.h"
#include "screens/texts/MultiLanguageControl.h"

namespace screens_tests {
namespace {

using GameUI::MainMenuUi;

class MainMenuTest : public ScreensFixture {
 protected:
  // The screens hold the panel under a more general type, so the cast gives null if another kind
  // of panel stands there. The first test asserts that it does not; the others dereference the
  // result unchecked.
  MainMenuUi* Menu() const { return dynamic_cast<MainMenuUi*>(screens->mainMenuPanel.Get()); }
  bool PopupOpen() const { return Menu()->popupPanel->ActiveSelf(); }

  ScreensBridgeFakes bridges;
};

TEST_F(MainMenuTest, TheShippedScreensCarryTheMenuWithEveryMapPicture) {
  ASSERT_TRUE(Menu());
  // Both sides are compared as interface pointers, since a base class subobject may have a
  // different address from the whole menu object.
  EXPECT_EQ(screens->mainMenuUi(), static_cast<IMainMenuUi*>(Menu()));
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::MainMenu));
  ASSERT_EQ(Menu()->mapSprites.size(), 15u);
  for (const auto& picture : Menu()->mapSprites) EXPECT_TRUE(picture);
  EXPECT_EQ(Menu()->nicknameInputField->GetText(), "Player1");
}

// The pop-up opens with any panel change while it is due, also when the menu is being hidden, and once per setting.
TEST_F(MainMenuTest, TheNewMapPopupOpensOnceWithAnyPanelChange) {
  manager->showMapPopup = true;
  screens->ShowPanel(UiPanelType::Search);
  EXPECT_TRUE(PopupOpen());
  EXPECT_FALSE(manager->showMapPopup);
  // Closed by hand, so that an open pop-up after the next panel change could come from that change
  // alone.
  Menu()->popupPanel->SetActive(false);
  screens->ShowPanel(UiPanelType::MainMenu);
  EXPECT_FALSE(PopupOpen()) << "shown once per setting";
}

// The newest unlocked map is the first of the order not completed; with all completed, the order's last place,
// whatever id stands there. Its picture is looked up with a bound check.
TEST_F(MainMenuTest, ThePopupShowsTheNewestUnlockedMap) {
  struct Case {
    const char* what;
    std::vector<MapId> order;
    const char* completed;
    int unlocked;
  };
  // Map ids count from one, while the completed string and the result count from zero: with "_2",
  // MapId(3) is done and MapId(1) gives 0. When everything is completed the result is 2, the last
  // position in an order of three, and not 1, which the last entry MapId(2) would give.
  const Case cases[] = {
      {"none completed", {MapId(3), MapId(1), MapId(2)}, "", 2},
      {"the first completed", {MapId(3), MapId(1), MapId(2)}, "_2", 0},
      {"all completed", {MapId(3), MapId(1), MapId(2)}, "_2_0_1", 2},
      {"a map without a picture", {MapId(40)}, "", 39},
  };
  for (const Case& c : cases) {
    manager->mapList = c.order;
    Values::SetCompletedMapIDs(c.completed);
    EXPECT_EQ(Menu()->GetUnlockedMapID().value, c.unlocked) << c.what;
    // Opening the pop-up clears this flag, so each case has to set it again.
    manager->showMapPopup = true;
    screens->ShowPanel(UiPanelType::MainMenu);
    ASSERT_TRUE(PopupOpen()) << c.what;
    EXPECT_EQ(Menu()->newMapPopupImage->GetSprite(), Menu()->MapPicture(MapIndex(c.unlocked))) << c.what;
    // There are 15 pictures, with indices 0 to 14. Index 39 must therefore give null, and the
    // pop-up still opens with no sprite.
    EXPECT_EQ(Menu()->MapPicture(MapIndex(c.unlocked)) == nullptr, c.unlocked >= 15) << c.what;
    Menu()->popupPanel->SetActive(false);
  }
  EXPECT_FALSE(Menu()->MapPicture(MapIndex(-1)));
}

// Before a bonus level the season bar gives way to the bonus title of the player's language.
TEST_F(MainMenuTest, TheBonusTitleReplacesTheSeasonBarInThePlayersLanguage) {
  struct Case {
    bool bonus;
    Languages language;
    bool english;
    bool foreign;
  };
  // The season bar depends on the bonus flag alone. The language matters only before a bonus
  // level, where German and Japanese share the one foreign title.
  const Case cases[] = {
      {false, Languages::EN, false, false}, {false, Languages::DE, false, false}, {true, Languages::EN, true, false},
      {true, Languages::DE, false, true},   {true, Languages::JA, false, true},
  };
  for (const Case& c : cases) {
    MultiLanguageControl::Instance()->SetCurrentLanguage(c.language);
    manager->restartBonusLevel = c.bonus;  // a bonus level asked for again is due on a new installation
    // Confirms that the manager agrees with the case before the menu is judged by it.
    ASSERT_EQ(manager->ShouldGoBonusMode(), c.bonus);
    screens->ShowPanel(UiPanelType::MainMenu);
    const std::string what = std::string(c.bonus ? "bonus " : "race ") + std::string(LanguageName(c.language));
    EXPECT_EQ(Menu()->bonusLevelTitle->ActiveSelf(), c.english) << what;
    EXPECT_EQ(Menu()->bonusLevelTitleForeign->ActiveSelf(), c.foreign) << what;
    EXPECT_EQ(Menu()->progressBarScript->GetGameObject()->ActiveSelf(), !c.bonus) << what;
  }
}

// Covers two separate paths. SetGoldCount reaches the label while another panel is shown; then the
// label is spoilt by hand, and a panel change alone, with the gold unchanged, must restore it.
TEST_F(MainMenuTest, GoldGrantedElsewhereShowsAtOnceAndEachChangeRereadsIt) {
  screens->ShowPanel(UiPanelType::GamePlay);
  manager->SetGoldCount(1234);
  EXPECT_EQ(Menu()->goldText->GetText(), "1234");
  Menu()->goldText->SetText("stale");
  screens->ShowPanel(UiPanelType::MainMenu);
  EXPECT_EQ(Menu()->goldText->GetText(), "1234");
}

// The record button shows only with records on; with them off the no-ads button takes its place.
TEST_F(MainMenuTest, TheRecordButtonFollowsTheTuningAndTheNoAdsButtonTakesItsPlace) {
  ASSERT_TRUE(Menu()->noAdsButton) << "the shipped menu carries the no-ads button";
  const engine::Vector2 recordPlace = RectOf("GameScreens(Clone)/Screens/MainMenu/Content/Record")->AnchoredPosition();
  auto* noAds = RectOf("GameScreens(Clone)/Screens/MainMenu/Content/NoAds");
  const engine::Vector2 ownPlace(200, 250);  // beside the record button, as the menu lays it out
  // RecordOn is static and outlives the fixture, so its value is saved here and put back after the
  // loop. The loop uses EXPECT, which doesn't leave the test on failure, so the restoring line is
  // still reached.
  const bool recordOn = FirebaseController::RecordOn;
  for (bool on : {true, false}) {
    FirebaseController::RecordOn = on;
    // Puts the button back at a known place of its own in each pass, so that standing at the
    // record button's place can only result from the handler call below.
    noAds->SetAnchoredPosition(ownPlace);
    Menu()->GameManager_LoadingFinishedEvent();
    EXPECT_EQ(Menu()->recordButton->GetGameObject()->ActiveSelf(), on);
    EXPECT_EQ(noAds->AnchoredPosition() == recordPlace, !on);
  }
  FirebaseController::RecordOn = recordOn;
  EXPECT_FALSE(Values::NoAds());
}

// The no-ads button opens the screens' no-ads pop-up, which sells nothing: its OK button closes it and leaves the
// button where it was.
TEST_F(MainMenuTest, TheNoAdsButtonOpensItsPopupAndOkClosesIt) {
  engine::GameObject* popup = screens->noAdsPopup.Get();
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->ActiveSelf());
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/MainMenu/Content/NoAds"));
  EXPECT_TRUE(popup->ActiveSelf());
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/NoAds/Window/Ok"));
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_TRUE(Menu()->noAdsButton->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(Values::NoAds());
}

TEST_F(MainMenuTest, PlayStartsTheSearchAndTheRecordButtonOpensTheRecords) {
  // Whether this button shows depends on the record tuning, so it is switched on by hand to keep
  // the test independent of that setting.
  Menu()->recordButton->GetGameObject()->SetActive(true);
  Menu()->recordButton->Press();
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::WorldRecord));
  EXPECT_EQ(bridges.journal, std::vector<std::string>{"WorldRecordButtonClicked"});
  screens->ShowPanel(UiPanelType::MainMenu);
  ASSERT_TRUE(Tap("GameScreens(Clone)/Screens/MainMenu/Content/Play"));
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::Search));
  EXPECT_TRUE(Search()->Searching());
}

TEST_F(MainMenuTest, AnEditedNicknameIsStored) {
  engine::InputField* nickname = Menu()->nicknameInputField.Get();
  // Runs through a whole edit, from activation to deactivation, as a player would. The new name is
  // expected in the manager once the field has been left.
  nickname->ActivateInputField();
  nickname->SetText("Rex");
  nickname->DeactivateInputField();
  EXPECT_EQ(manager->GetPlayerName(), "Rex");
}

TEST_F(MainMenuTest, TheSearchNamesThePlayerAsTheNicknameFieldReadsEvenUnsaved) {
  // Changes the text without the field's change notification, so the stored name stays "Player1".
  // The first slot must then show "Zed", which proves that the search reads the field and not the
  // stored name.
  Menu()->nicknameInputField->SetTextWithoutNotify("Zed");
  StartSearching();
  EXPECT_EQ(Search()->players.front()->playerName->GetText(), "Zed");
  EXPECT_EQ(manager->GetPlayerName(), "Player1");
}

// The screens' fixed labels are written from the text table in the player's language.
TEST_F(MainMenuTest, TheScreensFixedLabelsReadTheTable) {
  const std::pair<const char*, const char*> labels[] = {
      {"MainMenu/Content/Play/Label", "tapToStart"},
      {"MainMenu/NewMap/Window/Title", "newMapUnlocked"},
      {"MainMenu/Content/BonusTitleForeign/Bonus", "bonus"},
      {"MainMenu/Content/BonusTitleForeign/Level", "level"},
      {"GamePlay/FinalLap/Foreign", "finalLap"},
      {"BonusLoading/TitleForeign", "bonus"},
      {"BonusLoading/Tip", "collectCoins"},
      {"BonusFinish/Earned", "youEarned"},
      {"BonusFinish/Double/Label", "doubleReward"},
      {"BonusFinish/RaceAgain/Label", "playAgain"},
      {"BonusFinish/Next/Label", "nextRace"},
  };
  MultiLanguageControl* table = MultiLanguageControl::Instance();
  for (Languages language : {Languages::EN, Languages::DE}) {
    // No screen is opened in this test, so labels on screens that are not showing must follow the
    // language change too.
    table->ChangeLanguage(language);
    for (const auto& [path, key] : labels) {
      engine::GameObject* label = Find(std::string("GameScreens(Clone)/Screens/") + path);
      ASSERT_TRUE(label) << path;
      EXPECT_EQ(label->GetComponent<engine::Text>()->GetText(), table->GetText(key)) << path;
    }
  }
  // Kept out of the table above because this label adds three dots to its text. It is checked in
  // German, the last language of the loop.
  EXPECT_EQ(Find("GameScreens(Clone)/Screens/BonusLoading/Loading")->GetComponent<engine::Text>()->GetText(),
            table->GetText("loading") + "...");
}

TEST_F(MainMenuTest, TheStoreSwitchesTheMenuAndTheSceneCameraOff) {
  // The test supplies its own store and camera and points the menu's references at them, so the
  // switching can be observed on objects it controls.
  engine::GameObject* store = MakeNode("Store", Menu()->GetGameObject());
  Menu()->storePanel = store;
  engine::Camera* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  Menu()->mainCamera = camera;
  Menu()->OpenStore();
  EXPECT_FALSE(Menu()->mainPanel->ActiveSelf());
  EXPECT_TRUE(store->ActiveSelf());
  EXPECT_FALSE(camera->Enabled());
  // Closing must reverse all three switches: the main panel and the camera come back on and the
  // store goes off.
  Menu()->CloseStore();
  EXPECT_TRUE(Menu()->mainPanel->ActiveSelf());
  EXPECT_FALSE(store->ActiveSelf());
  EXPECT_TRUE(camera->Enabled());
}

}  // namespace
}  // namespace screens_tests
