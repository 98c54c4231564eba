#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/canvas/CanvasGroup.h"
#include "race/bridges/Bridge.h"
#include "race/level/RankingManager.h"
#include "race/progress/Values.h"

namespace screens_tests {
namespace {

using engine::CanvasGroup;

class PanelSwitchingTest : public ScreensFixture {
 protected:
  GameUI::UiPanelBase* Panel(int place) const { return screens->Panels().at(static_cast<size_t>(place)).Get(); }
  static const CanvasGroup* GroupOf(const GameUI::UiPanelBase* panel) {
    return panel->GetGameObject()->GetComponent<CanvasGroup>();
  }
};

TEST_F(PanelSwitchingTest, TheScreensAreTheRaceBridgeAndStartOnTheMainMenu) {
  EXPECT_EQ(Bridge<IUiManagerNew>::Get(), screens);
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::MainMenu));
  EXPECT_FALSE(screens->searchPlatform->ActiveSelf());
  EXPECT_EQ(screens->gamePlayUi(), static_cast<IGamePlayUi*>(Hud()));
}

// Each panel type shows its own panel alone, opaque and interactive, and every other one transparent and passed
// through by taps; Empty shows none. The search platform stands exactly with the search panel.
TEST_F(PanelSwitchingTest, ShowPanelShowsOnePanelAndTheSearchPlatformOnlyWithTheSearch) {
  for (int type = 0; type <= static_cast<int>(UiPanelType::Empty); ++type) {
    screens->ShowPanel(static_cast<UiPanelType>(type));
    for (int place = 0; place < 5; ++place) {
      const CanvasGroup* group = GroupOf(Panel(place));
      const bool shown = place == type;
      EXPECT_EQ(group->Alpha(), shown ? 1.0f : 0.0f) << "type " << type << " panel " << place;
      EXPECT_EQ(group->Interactable(), shown) << "type " << type << " panel " << place;
      EXPECT_EQ(group->BlocksRaycasts(), shown) << "type " << type << " panel " << place;
      EXPECT_TRUE(Panel(place)->GetGameObject()->ActiveSelf()) << "a hidden panel stays alive";
    }
    EXPECT_EQ(screens->searchPlatform->ActiveSelf(), type == static_cast<int>(UiPanelType::Search)) << type;
  }
}

TEST_F(PanelSwitchingTest, ShowingTheShownPanelRefreshesItAgain) {
  screens->ShowPanel(UiPanelType::GamePlay);
  Hud()->SetEliminateInfo(2, "Rex", engine::Color(1, 0, 0));
  ASSERT_TRUE(Hud()->eliminateGo->ActiveSelf());
  screens->ShowPanel(UiPanelType::GamePlay);
  EXPECT_FALSE(Hud()->eliminateGo->ActiveSelf()) << "the HUD reset itself for the coming race";
}

// After a race: a bonus level shows no panel but the bonus result, a world-record run the record panel, and only a
// normal race counts in the finished races and shows the finish panel.
TEST_F(PanelSwitchingTest, AFinishedRaceRoutesByItsKind) {
  struct Case {
    const char* kind;
    bool bonus;
    bool record;
    int panel;
    int counted;
  };
  const Case cases[] = {
      {"bonus level", true, false, -1, 0},
      {"world-record run", false, true, static_cast<int>(UiPanelType::WorldRecord), 0},
      {"normal race", false, false, static_cast<int>(UiPanelType::Finish), 1},
  };
  engine::GameObject* bonusResult = engine::GameObject::Create("BonusResult");
  screens->bonusFinishUi = bonusResult;
  for (const Case& c : cases) {
    bonusResult->SetActive(false);
    screens->ShowPanel(UiPanelType::GamePlay);
    manager->isBonusMode = c.bonus;
    manager->isRecordMode = c.record;
    const int before = Values::GameCount();
    screens->OnGameFinished(GameMode::fixedLap, 1);
    EXPECT_EQ(ShownPanel(), c.panel) << c.kind;
    EXPECT_EQ(Values::GameCount() - before, c.counted) << c.kind;
    EXPECT_EQ(bonusResult->ActiveSelf(), c.bonus) << c.kind;
    EXPECT_FALSE(screens->searchPlatform->ActiveSelf()) << c.kind;
  }
}

// The whole road through the screens: Play starts the search, the matchmaking's end builds the level once and shows
// the race HUD, GO shows it again, and the finish of a normal race shows the finish panel and counts the race.
// The ranking rows belong to the race: none shows through the menu or the matchmaking's shade before it.
TEST_F(PanelSwitchingTest, ARaceGoesFromSearchToRaceToFinish) {
  auto shownRows = [] {
    int shown = 0;
    for (const auto& row : RankingManager::Instance()->rankItems) shown += row->GetGameObject()->ActiveInHierarchy();
    return shown;
  };
  ASSERT_TRUE(RankingManager::Instance());
  EXPECT_EQ(shownRows(), 0) << "main menu";
  StartSearching();
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::Search));
  EXPECT_EQ(levelsBuilt, 0) << "the matchmaking runs first";
  Step(30);
  EXPECT_EQ(shownRows(), 0) << "matchmaking";
  ASSERT_TRUE(RunMatchmaking());
  EXPECT_EQ(levelsBuilt, 1);
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::GamePlay));
  EXPECT_FALSE(screens->searchPlatform->ActiveSelf());
  EXPECT_EQ(shownRows(), manager->activePlayerCount) << "race";

  const int before = Values::GameCount();
  GameManager::GameFinishedEvent.Raise(GameMode::battleRoyale, 2);
  EXPECT_EQ(ShownPanel(), static_cast<int>(UiPanelType::Finish));
  EXPECT_EQ(Values::GameCount(), before + 1);
  EXPECT_EQ(shownRows(), manager->activePlayerCount) << "the finish stands over the race's ranking";

  // Back between races, the last race's rows go.
  for (UiPanelType between : {UiPanelType::MainMenu, UiPanelType::WorldRecord, UiPanelType::Search}) {
    screens->ShowPanel(UiPanelType::Finish);
    for (const auto& row : RankingManager::Instance()->rankItems) row->GetGameObject()->SetActive(true);
    screens->ShowPanel(between);
    EXPECT_EQ(shownRows(), 0) << static_cast<int>(between);
  }
}

TEST_F(PanelSwitchingTest, ASecondManagerRemovesItselfAndTheFirstStays) {
  engine::GameObject* second = engine::GameObject::Create("SecondManager");
  second->AddComponent<GameUI::UiManagerNew>();
  Step();
  EXPECT_EQ(GameUI::UiManagerNew::Instance(), screens);
  EXPECT_EQ(Bridge<IUiManagerNew>::Get(), screens);
}

}  // namespace
}  // namespace screens_tests
