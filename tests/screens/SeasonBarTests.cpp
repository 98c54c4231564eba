/*
 * Tests the season progress bar: how it divides its width among the stages, what survives a change
 * of stage count, and how a stage win fills a part over time. Bars are built by hand on a canvas
 * and then driven by direct calls or by events of the season and game managers, to which every
 * living bar responds. Parts removed by a clearing go at the end of the frame, so tests step once
 * before counting children.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/Image.h"
#include "engine/core/Transform.h"
#include "engine/storage/PlayerPrefs.h"
#include "race/seasons/SeasonManager.h"
#include "screens/season/ProgressBarScript.h"

namespace screens_tests {
namespace {

using GameUI::ProgressBarScript;

/// Season bars on a canvas of the game screens' scene: a background of the given width with the empty and the
/// filled containers over it, each with its horizontal layout.
class SeasonBarTest : public ScreensFixture {
 protected:
  // The name also names the canvas, so tests with several bars pass a different one for each. Both
  // containers have the background's size, so filled parts can lie over the empty ones.
  ProgressBarScript* MakeBar(float width, const std::string& name = "SeasonBar") {
    engine::GameObject* canvas = MakeCanvas(name + "Canvas");
    engine::GameObject* root = MakeNode(name, canvas, {width, 30});
    root->SetActive(false);  // its references are set before it wakes
    engine::GameObject* background = MakeNode("Background", root, {width, 30});
    engine::GameObject* empty = MakeNode("Empty", root, {width, 30});
    engine::GameObject* filled = MakeNode("Filled", root, {width, 30});
    empty->AddComponent<engine::HorizontalLayoutGroup>();
    filled->AddComponent<engine::HorizontalLayoutGroup>();
    auto* bar = root->AddComponent<ProgressBarScript>();
    bar->progressBarBg = background->AddComponent<engine::Image>();
    bar->emptyBarParent = static_cast<engine::RectTransform*>(empty->GetTransform());
    bar->filledBarParent = static_cast<engine::RectTransform*>(filled->GetTransform());
    bar->currentLevelText = MakeNode("Season", root)->AddComponent<engine::Text>();
    bar->nextLevelText = MakeNode("Next", root)->AddComponent<engine::Text>();
    // Waking comes after the last reference is set, and the step lets the bar start before a test
    // calls it.
    root->SetActive(true);
    Step();  // its start
    return bar;
  }
  // Counts the container's children, including parts already cleared but not yet removed in this
  // frame.
  static int Parts(const engine::RectTransform& container) { return container.ChildCount(); }
  // Needs at least one filled part, since `back()` on an empty list is undefined.
  static engine::Image* LastFilled(const ProgressBarScript& bar) {
    return bar.ActiveBars().back()->GetGameObject()->GetComponent<engine::Image>();
  }
};

// The parts and gaps of n stages share the background's width and sit centred in it.
TEST_F(SeasonBarTest, PartsAndGapsShareTheBarWidthCentred) {
  // `left` is the expected left padding: half of the width that parts and gaps leave over, cut to
  // a whole number.
  struct Case {
    float total;
    int stages;
    float part;
    float gap;
    int left;
  };
  // For 300 wide and 3 stages, the parts take 3 × 82.5 = 247.5 and the 2 gaps 30, together 277.5.
  // The remaining 22.5 is halved to 11.25, so the padding is 11. One stage has no gap to place:
  // 200 − 155 = 45, halved to 22.5, gives 22.
  const Case cases[] = {
      {100, 5, 17.5f, 3.0f, 0},      // 0.25, truncated
      {300, 3, 82.5f, 15.0f, 11},    // 11.25
      {200, 1, 155.0f, 30.0f, 22},   // 22.5
      {250, 2, 100.0f, 18.75f, 15},  // 15.625
  };
  for (const Case& c : cases) {
    ProgressBarScript* bar = MakeBar(c.total, "Bar" + std::to_string(c.stages));
    bar->SetStageCountInSeason(c.stages);
    Step();  // the parts of the last clearing go at the frame's end
    EXPECT_FLOAT_EQ(bar->BarWidth(), c.part) << c.stages;
    EXPECT_FLOAT_EQ(bar->GapBetweenBars(), c.gap) << c.stages;
    // Both layouts must agree, or the filled parts would not line up with the empty ones beneath
    // them.
    for (const auto& container : {bar->emptyBarParent, bar->filledBarParent}) {
      const auto* layout = container->GetGameObject()->GetComponent<engine::HorizontalLayoutGroup>();
      EXPECT_EQ(layout->Padding().left, c.left) << c.stages;
      EXPECT_FLOAT_EQ(layout->Spacing(), c.gap) << c.stages;
    }
    // Fatal on a mismatch, because the next check reads the first child.
    ASSERT_EQ(Parts(*bar->emptyBarParent), c.stages);
    EXPECT_FLOAT_EQ(bar->emptyBarParent->GetChild(0)
                        ->GetGameObject()
                        ->GetComponent<engine::Image>()
                        ->GetRectTransform()
                        ->SizeDelta()
                        .x,
                    c.part);
  }
}

TEST_F(SeasonBarTest, ANewStageCountKeepsTheFilledPartsAndTheSameCountChangesNothing) {
  ProgressBarScript* bar = MakeBar(100);
  bar->SetStageCountInSeason(3);
  bar->SetCompletedLevelCount(2);
  // Going from 3 to 4 stages rebuilds the parts, yet the 2 completed ones must return, already
  // full and without playing their fill again.
  bar->SetStageCountInSeason(4);
  Step();
  EXPECT_EQ(Parts(*bar->emptyBarParent), 4);
  ASSERT_EQ(Parts(*bar->filledBarParent), 2);
  EXPECT_FLOAT_EQ(LastFilled(*bar)->FillAmount(), 1.0f);
  bar->SetStageCountInSeason(4);
  Step();
  EXPECT_EQ(Parts(*bar->filledBarParent), 2);
}

// A stage win fills one new part on every bar alive, along the curve, over 1 / speed seconds.
TEST_F(SeasonBarTest, AStageWinFillsANewPartOnBothBarsOverItsTime) {
  ProgressBarScript* menu = MakeBar(100, "MenuBar");
  ProgressBarScript* finish = MakeBar(100, "FinishBar");
  for (ProgressBarScript* bar : {menu, finish}) {
    // A speed of 2 makes the fill last 1 / 2 = 0.5 s, which is 30 frames, so the two steps of 15
    // land on its middle and its end.
    bar->barFillSpeed = 2.0f;
    bar->SetStageCountInSeason(3);
  }
  // Raised once on the shared season manager; neither bar is called directly.
  SeasonManager::Instance().OnStageCompleted.Raise(1);
  for (ProgressBarScript* bar : {menu, finish}) {
    // The new part exists as soon as the event returns, still at 0: the growth is left to later
    // frames.
    ASSERT_EQ(bar->ActiveBars().size(), 1u);
    EXPECT_TRUE(bar->FillAnimRunning());
    EXPECT_FLOAT_EQ(LastFilled(*bar)->FillAmount(), 0.0f);
  }
  Step(15);  // 0.25 s: half of the 0.5 s
  // The tolerance covers the rounding of 15 added frame times.
  for (ProgressBarScript* bar : {menu, finish}) EXPECT_NEAR(LastFilled(*bar)->FillAmount(), 0.5f, 1e-4);
  Step(15);
  for (ProgressBarScript* bar : {menu, finish}) {
    EXPECT_FLOAT_EQ(LastFilled(*bar)->FillAmount(), 1.0f);
    EXPECT_FALSE(bar->FillAnimRunning());
  }
}

TEST_F(SeasonBarTest, AClearingDuringTheFillStopsItAndAFailedSeasonEmptiesTheBar) {
  ProgressBarScript* bar = MakeBar(100);
  bar->SetStageCountInSeason(3);
  bar->SetCompletedLevelCount(1);
  bar->IncreaseCompletedStageCount();
  // Held by an object reference, which turns false once the image is destroyed; a raw pointer
  // could not be tested after that.
  engine::ObjectRef<engine::Image> filling = LastFilled(*bar);
  Step(10);
  SeasonManager::Instance().OnSeasonFailed.Raise(1);
  EXPECT_FALSE(bar->FillAnimRunning());
  EXPECT_TRUE(bar->ActiveBars().empty());
  // A full second more gives a fill that had not been stopped time to touch the removed part or
  // add to the bar.
  Step(60);
  EXPECT_FALSE(filling) << "the part being filled went with the clearing";
  EXPECT_EQ(Parts(*bar->filledBarParent), 0);
  // A failed season takes away the progress but not the stage count, so the 3 empty parts stay.
  EXPECT_EQ(Parts(*bar->emptyBarParent), 3);
}

TEST_F(SeasonBarTest, TheLoadedGameShowsTheStoredSeasonAndItsStagesWon) {
  // Stored before the bar is made and the event is raised, since loading is when the values are
  // read.
  engine::PlayerPrefs::SetInt("CurrentSeason", 3);
  engine::PlayerPrefs::SetInt("CurrentStage", 1);
  ProgressBarScript* bar = MakeBar(100);
  // The fixture finished loading before this bar existed, so the event is raised again for the bar
  // to hear it.
  GameManager::LoadingFinishedEvent.Raise();
  Step();
  EXPECT_EQ(bar->currentLevelText->GetText(), "3");
  EXPECT_EQ(bar->nextLevelText->GetText(), "4");
  // The expected count comes from the season manager, so the test holds whatever number of stages
  // season 3 has. The stored stage 1 means one stage won, hence one filled part.
  EXPECT_EQ(Parts(*bar->emptyBarParent), SeasonManager::Instance().StageCountInCurrentSeason());
  EXPECT_EQ(Parts(*bar->filledBarParent), 1);
}

}  // namespace
}  // namespace screens_tests
