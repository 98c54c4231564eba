/*
 * Drives the race HUD through the screens manager and checks its lap text, gold, timer,
 * elimination note and final-lap title. The table tests run many cases on one HUD in one scene, so
 * each case sets the race flags and the static tuning values again before the call that reads
 * them. SetLapCount is checked for text and title, while ShowPanel is what picks the blocks for
 * the coming race. Timer and gold updates arrive by event or setter, with no further show. Title
 * tests read letter scales after a counted stretch of frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScreensFixture.h"
#include "engine/core/Transform.h"
#include "race/records/MapRecordManager.h"
#include "race/tuning/FirebaseController.h"

namespace screens_tests {
namespace {

// Takes the first letter's scale as the sign that the title is running: it is 0 at rest and grows
// once the animation starts, ahead of the later letters.
class RaceHudTest : public ScreensFixture {
 protected:
  std::string LapText() const { return Hud()->lapText->GetText(); }
  float FirstLetterScale() const { return Hud()->finalLapTextAnim->letters.front()->GetTransform()->LocalScale().x; }
  /// Whether the final-lap title grows within the next few frames.
  bool TitlePlays() {
    // 20 frames are a third of a second, long enough for the first letter to start growing and far
    // short of the title's 2.94 s, after which the scale would be 0 again.
    Step(20);
    return FirstLetterScale() > 0.0f;
  }
};

// The lap display by lap: "current + 1 / laps", the last lap as "finalLap" with the title, nothing past the end; in a
// bonus level of fewer than 2 laps the title stays still.
TEST_F(RaceHudTest, SetLapCountShowsTheLapAndPlaysTheTitleOnTheLastOne) {
  // `lapsOnBonus` is the tuning value, separate from `laps`, which is passed to SetLapCount.
  // `text` and `title` are the expected results.
  struct Case {
    const char* what;
    int laps;
    int completed;
    bool bonus;
    int lapsOnBonus;
    const char* text;
    bool title;
  };
  // With 3 laps, 1 completed gives 1 + 1 = 2, so "2/3"; 2 completed gives 3, the last lap, so the
  // final-lap text replaces the numbers; 3 completed is past the end and must write nothing.
  const Case cases[] = {
      {"lap 1 of 3", 3, 0, false, 0, "1/3", false},
      {"lap 2 of 3", 3, 1, false, 0, "2/3", false},
      {"the last of 3", 3, 2, false, 0, "FINAL LAP", true},
      {"past the last", 3, 3, false, 0, "[unchanged]", false},
      {"a race of one lap", 1, 0, false, 0, "FINAL LAP", true},
      {"a bonus level of one lap", 1, 0, true, 1, "FINAL LAP", false},
      {"the last of a bonus level of 2", 2, 1, true, 2, "FINAL LAP", true},
  };
  for (const Case& c : cases) {
    manager->isBonusMode = c.bonus;
    FirebaseController::LapCountOnBonus = c.lapsOnBonus;
    // The cases share one HUD, and a title started by the previous case would still be growing
    // after its 20 frames, so it has to go back to nothing first.
    Hud()->finalLapTextAnim->ResetAnimation();
    // The marker makes a call that writes nothing distinguishable from one that writes the wrong
    // text.
    Hud()->lapText->SetText("[unchanged]");
    screens->SetLapCount(c.completed, c.laps);
    EXPECT_EQ(LapText(), c.text) << c.what;
    EXPECT_EQ(TitlePlays(), c.title) << c.what;
  }
}

// What the HUD shows for the coming race, by mode, kind and tuning, each time it is shown.
TEST_F(RaceHudTest, ShowPicksTheLapGoldAndTimerBlocksForTheRace) {
  // The first five fields after `what` are the race's setup; `lap`, `gold` and `timer` say which
  // blocks must be active.
  struct Case {
    const char* what;
    GameMode mode;
    bool lapOnBattleRoyale;
    bool bonus;
    int lapsOnBonus;
    bool inGameGold;
    bool record;
    bool lap;
    bool gold;
    bool timer;
  };
  // The lap block depends on mode and tuning, and a bonus level hides it below 2 laps. Gold shows
  // for a bonus level or with in-race gold turned on, and the timer for a record run.
  const Case cases[] = {
      {"battle royale", GameMode::battleRoyale, false, false, 0, false, false, false, false, false},
      {"battle royale with its laps shown", GameMode::battleRoyale, true, false, 0, false, false, true, false, false},
      {"fixed laps", GameMode::fixedLap, false, false, 0, false, false, true, false, false},
      {"fixed laps with gold in the race", GameMode::fixedLap, false, false, 0, true, false, true, true, false},
      {"bonus level of 2 laps", GameMode::fixedLap, false, true, 2, false, false, true, true, false},
      {"bonus level of 1 lap", GameMode::fixedLap, false, true, 1, false, false, false, true, false},
      {"world-record run", GameMode::fixedLap, false, false, 0, false, true, true, false, true},
  };
  for (const Case& c : cases) {
    // Every input is written on each pass, so no case inherits a flag from the row before it.
    // ShowPanel comes last because it reads them.
    manager->gameMode = c.mode;
    manager->lapCount = 3;
    manager->isBonusMode = c.bonus;
    manager->isRecordMode = c.record;
    FirebaseController::ShowLapOnBR = c.lapOnBattleRoyale;
    FirebaseController::LapCountOnBonus = c.lapsOnBonus;
    FirebaseController::InGameGold = c.inGameGold;
    screens->ShowPanel(UiPanelType::GamePlay);
    EXPECT_EQ(Hud()->lapGo->ActiveSelf(), c.lap) << c.what;
    EXPECT_EQ(Hud()->goldPanel->ActiveSelf(), c.gold) << c.what;
    EXPECT_EQ(Hud()->timePanel->ActiveSelf(), c.timer) << c.what;
    // The lap text is reset to the first of 3 laps even in the rows where the lap block itself is
    // hidden.
    EXPECT_EQ(LapText(), "1/3") << c.what;
    EXPECT_FALSE(Hud()->eliminateGo->ActiveSelf()) << c.what;
  }
}

TEST_F(RaceHudTest, TheEliminationNoteNamesTheRacerInItsColourUntilTheNextShow) {
  screens->ShowPanel(UiPanelType::GamePlay);
  screens->SetEliminatePlayer(3, "Rex", engine::Color(1, 0, 0, 1));
  EXPECT_TRUE(Hud()->eliminateGo->ActiveSelf());
  // The name replaces the `*` of the test text table's sentence, and the colour (1, 0, 0) becomes
  // the hex tag FF0000. The parsed text is the same sentence without the tags.
  EXPECT_EQ(Hud()->eliminateText->GetText(), "<color=#FF0000>Rex</color> will be knocked out");
  EXPECT_EQ(Hud()->eliminateText->ParsedText(), "Rex will be knocked out");
  screens->ShowPanel(UiPanelType::GamePlay);
  EXPECT_FALSE(Hud()->eliminateGo->ActiveSelf());
}

TEST_F(RaceHudTest, TheRunTimerFollowsOnlyAWorldRecordRun) {
  manager->isRecordMode = true;
  screens->ShowPanel(UiPanelType::GamePlay);
  EXPECT_EQ(Hud()->timeText->GetText(), "00.00");
  MapRecordManager::Instance().OnTimeChanged.Raise(5.5f);
  EXPECT_EQ(Hud()->timeText->GetText(), "05.50");

  // The flag alone is not enough: the HUD has to be shown again to stop following the timer. That
  // show leaves the old text, so "05.50" proves that the 7.25 was ignored.
  manager->isRecordMode = false;
  screens->ShowPanel(UiPanelType::GamePlay);
  MapRecordManager::Instance().OnTimeChanged.Raise(7.25f);
  EXPECT_EQ(Hud()->timeText->GetText(), "05.50") << "outside a record run the HUD does not follow the timer";
}

// No panel is shown after the change, so the new amount can reach the text only through the
// setter's own notification.
TEST_F(RaceHudTest, GoldGrantedDuringTheRaceShowsAtOnce) {
  manager->SetGoldCount(manager->GoldCount() + 40);
  EXPECT_EQ(Hud()->goldText->GetText(), std::to_string(manager->GoldCount()));
}

// The English title grows letter by letter, and the whole title goes 0.2 + 0.5 × 9 letters over the speed of 5, plus
// 2 s, after it started: 2.94 s.
TEST_F(RaceHudTest, TheFinalLapTitleGrowsAndIsRemovedAfterItsTime) {
  GameUI::FinalLapTextAnim* title = Hud()->finalLapTextAnim.Get();
  // The expected duration depends on the letter count, so a title of another length stops the test
  // here.
  ASSERT_EQ(title->letters.size(), 9u);
  EXPECT_FLOAT_EQ(title->ShowingSeconds(), 2.94f);
  title->StartAnimation();
  // 2.9 s is just before the end at 2.94 s, with every letter full size; another 0.1 s passes it,
  // and all are back to 0.
  Engine().RunSeconds(2.9);
  for (const auto& letter : title->letters) EXPECT_FLOAT_EQ(letter->GetTransform()->LocalScale().x, 1.0f);
  Engine().RunSeconds(0.1);
  for (const auto& letter : title->letters) EXPECT_FLOAT_EQ(letter->GetTransform()->LocalScale().x, 0.0f);
}

// Only the title of the player's language grows; the other stays at nothing.
TEST_F(RaceHudTest, TheFinalLapTitleOfTheOtherLanguageNeverShows) {
  // Two laps completed of three is the last lap, which starts the title without a direct call to
  // the animation.
  screens->SetLapCount(2, 3);
  Step(30);
  EXPECT_GT(FirstLetterScale(), 0.0f);
  EXPECT_EQ(Hud()->finalLapTextAnim->finalLapTextForeign->GetTransform()->LocalScale().x, 0.0f);
}

}  // namespace
}  // namespace screens_tests
