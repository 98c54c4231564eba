#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensAds.h"
#include "ScreensFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Image.h"
#include "race/progress/Values.h"
#include "race/records/MapRecordManager.h"
#include "race/records/WorldRecordData.h"
#include "race/seasons/SeasonManager.h"
#include "screens/record/WorldRecordUi.h"

namespace screens_tests {
namespace {

constexpr const char* recordPath = "GameScreens(Clone)/Screens/WorldRecord/";

class WorldRecordPanelTest : public ScreensFixture {
 protected:
  WorldRecordPanelTest() {
    MapRecordManager::ResetForTests();
    auto table = std::make_shared<WorldRecordData>();
    table->worldRecordData = {{1, 40.0f, 0.0f}, {2, 50.0f, 0.0f}};
    manager->worldRecord = table;
    // The shipped order of fifteen maps; the test scene holds fewer levels, and the cards follow the order.
    manager->mapList.clear();
    for (int id = 1; id <= 15; ++id) manager->mapList.emplace_back(id);
  }
  GameUI::WorldRecordUi* Panel() const { return screens->worldRecordPanel.Get(); }

  /// Each card as "<title> <map index>".
  static std::vector<std::string> CardsOf(const GameUI::WorldRecordUi& panel) {
    std::vector<std::string> cards;
    for (const auto& entry : panel.Cards()) {
      cards.push_back(entry->mapTitle->GetText() + " " + std::to_string(entry->mapID));
    }
    return cards;
  }
  std::string TextOf(const std::string& path) {
    return Find(recordPath + path)->GetComponent<engine::Text>()->GetText();
  }
  /// The view of the panel that shows: "Scroll", "Search" or "End".
  std::string ShownView() {
    std::string shown;
    for (const char* view : {"Scroll", "Search", "End"}) {
      if (Find(std::string(recordPath) + view)->ActiveSelf()) shown += view;
    }
    return shown;
  }
  /// A world-record run on map index `map` that took about a second; its time is not stored.
  float RunOneSecond(int map) {
    Panel()->SetNewMapID(map);
    MapRecordManager::Instance().StartTimer();
    Step(60);
    MapRecordManager::Instance().EndTimer(map, false);
    return MapRecordManager::Instance().GetLastTimeOfMap();
  }
  static void Best(int map, float seconds) {
    LevelRecordData records;
    records.SaveTimeOfMap(map, seconds);
    MapRecordManager::Instance().SetMyRecords(records);
  }

  ScreensAds ads;
};

// A first start lists one card, the map being played, titled "Map 1"; the grid is then sized for it at the end of the
// frame. A confirmed season adds the newly current map's card once.
TEST_F(WorldRecordPanelTest, CardsAreTheMapsReachedAndTheGridFitsThem) {
  EXPECT_EQ(CardsOf(*Panel()), std::vector<std::string>{"Map 1 0"});
  Step();
  EXPECT_FLOAT_EQ(Panel()->gridParent->SizeDelta().y, 440.0f * 1 + 580.0f);

  Values::SetCompletedMapIDs("_0");
  SeasonManager::Instance().OnSeasonCompleted.Raise(2);
  SeasonManager::Instance().OnSeasonCompleted.Raise(2);
  EXPECT_EQ(CardsOf(*Panel()), (std::vector<std::string>{"Map 1 0", "Map 2 1"}));
  Step();
  EXPECT_FLOAT_EQ(Panel()->gridParent->SizeDelta().y, 440.0f * 2 + 580.0f);
  const auto& grid = *Panel()->gridParent->GetTransform();
  EXPECT_EQ(grid.GetChild(grid.ChildCount() - 1), Panel()->passSeasonItem->GetTransform())
      << "the fixed item stays behind the last card";
}

// Built from the completed maps with the current one added; a map without a picture gets a card without one.
TEST_F(WorldRecordPanelTest, CardsListTheCompletedMapsAndTheCurrentOne) {
  Values::SetCompletedMapIDs("_0_1");
  engine::GameObject* copy =
      engine::Instantiate(*engine::Resources::LoadChecked<engine::Template>("Ui/WorldRecordPanel"));
  auto* panel = copy->GetComponent<GameUI::WorldRecordUi>();
  auto picture = engine::Resources::LoadChecked<engine::Sprite>("Ui/Countdown/Count1");
  panel->mapSprites = {picture};
  panel->GameManager_LoadingFinishedEvent();
  EXPECT_EQ(CardsOf(*panel), (std::vector<std::string>{"Map 1 0", "Map 2 1", "Map 3 2"}));
  EXPECT_EQ(panel->Cards()[0]->mapImage->GetSprite(), picture);
  EXPECT_EQ(panel->Cards()[1]->mapImage->GetSprite(), nullptr);
  EXPECT_EQ(panel->MapSprite(-1), nullptr);
  Step();
  EXPECT_FLOAT_EQ(panel->gridParent->SizeDelta().y, 440.0f * 3 + 580.0f);
}

// The result of a run: the banner stays hidden for a run slower than the best, reads the personal-record text for
// one that equals or beats it and the world-record text for one under the world record too.
TEST_F(WorldRecordPanelTest, TheResultShowsTheNewBestBanner) {
  struct Case {
    const char* what;
    float bestOffset;
    float worldRecord;
    const char* banner;
  };
  const Case cases[] = {
      {"slower than the best", -0.5f, 0.5f, nullptr},
      {"equal to the best", 0.0f, 0.5f, "New Personal Record!"},
      {"under the world record too", 0.0f, 5.0f, "New World Record!"},
  };
  for (const Case& c : cases) {
    manager->worldRecord->worldRecordData = {{1, c.worldRecord, 0.0f}};
    const float last = RunOneSecond(0);
    Best(0, last + c.bestOffset);
    screens->ShowPanel(UiPanelType::WorldRecord);
    Panel()->SetEndPanel();
    EXPECT_EQ(ShownView(), "End") << c.what;
    EXPECT_EQ(Panel()->newBestBanner->ActiveSelf(), c.banner != nullptr) << c.what;
    if (c.banner) {
      EXPECT_EQ(Panel()->newBestText->GetText(), c.banner) << c.what;
    }
  }
}

// The result's and the one-map view's numbers: times as "00.00", the percentile after "%" as "##.##" clamped to
// [0, 100], and "-" for a map without a world record or without a best.
TEST_F(WorldRecordPanelTest, TheViewsFormatTheirNumbers) {
  Best(0, 20.0f);  // under the world record of 40: the percentile is negative, shown as 0
  Panel()->SetSearchPanel(0);
  EXPECT_EQ(ShownView(), "Search");
  EXPECT_EQ(TextOf("Search/WorldRecord/Value"), "40.00");
  EXPECT_EQ(TextOf("Search/PersonalRecord/Value"), "20.00");
  EXPECT_EQ(TextOf("Search/Percentile/Value"), "%");

  Best(1, 100.0f);  // twice the world record of 50: 100 − 100 / 2^1.65 = 68.14
  Panel()->SetSearchPanel(1);
  EXPECT_EQ(TextOf("Search/Percentile/Value"), "%68.14");

  Panel()->SetSearchPanel(2);
  EXPECT_EQ(TextOf("Search/WorldRecord/Value"), "-") << "no world record for the map";
  EXPECT_EQ(TextOf("Search/PersonalRecord/Value"), "-");
  EXPECT_EQ(TextOf("Search/Percentile/Value"), "-");

  const float last = RunOneSecond(1);
  Panel()->SetEndPanel();
  EXPECT_EQ(TextOf("End/FinishTime/Value"), "01.00") << last;
  EXPECT_EQ(TextOf("End/WorldRecord/Value"), "50.00");
  EXPECT_EQ(TextOf("End/PersonalRecord/Value"), "100.00");
  EXPECT_EQ(TextOf("End/Percentile/Value"), "%68.14");
}

// Leaving the result shows the main menu at once, without waiting for the interstitial, and the card list again.
TEST_F(WorldRecordPanelTest, LeavingTheResultDoesNotWaitForTheAdvert) {
  screens->ShowPanel(UiPanelType::WorldRecord);
  Panel()->SetEndPanel();
  ads.holdInterstitial = true;
  ASSERT_TRUE(Tap(std::string(recordPath) + "End/Back"));
  EXPECT_EQ(ads.journal, std::vector<std::string>{"interstitial"});
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::MainMenu));
  EXPECT_EQ(ShownView(), "Scroll");
}

// Racing again after the result waits for the interstitial, then starts a run on the same map alone.
TEST_F(WorldRecordPanelTest, PlayAgainStartsTheSameMapAfterTheAdvert) {
  Panel()->SetNewMapID(1);
  screens->ShowPanel(UiPanelType::WorldRecord);
  Panel()->SetEndPanel();
  ads.holdInterstitial = true;
  ASSERT_TRUE(Tap(std::string(recordPath) + "End/PlayAgain"));
  EXPECT_FALSE(manager->isRecordMode);
  ads.CloseInterstitial();
  EXPECT_TRUE(manager->isRecordMode);
  EXPECT_EQ(manager->currentMapIndex, MapIndex(1));
  EXPECT_EQ(manager->activePlayerCount, 1);
}

// A card's button starts the run on its map and tells the panel which map the result is for.
TEST_F(WorldRecordPanelTest, ACardStartsARunOnItsMap) {
  screens->ShowPanel(UiPanelType::WorldRecord);
  Step();
  Panel()->Cards().at(0)->breakButton->OnClick().Invoke();
  EXPECT_EQ(Panel()->mapID, MapIndex(0));
  EXPECT_TRUE(manager->isRecordMode);
  GameManager::GameFinishedEvent.Raise(GameMode::fixedLap, 1);
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::WorldRecord));
  EXPECT_EQ(ShownView(), "End");
}

}  // namespace
}  // namespace screens_tests
