/*
 * Exercises the offer tab through taps and reads back its rows, its loading flag and the error
 * pop-up. Each test scripts the wall's offers, status or failure before the tab opens, because the
 * rows show what the wall answered then. To have the wall asked again, a test leaves for the
 * quests tab and comes back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressWindowsFixture.h"
#include "rewards/offerwall/OfferView.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "support/LayoutFaults.h"
#include "ui/messages/PopUpWindow.h"

namespace rewards_tests {
namespace {

using Corvane::Core::IProgressTracker;
using Corvane::ProgressTracker::UI::ProgressTrackerWindow;
using Corvane::Zentavo::UI::OfferView;

// The progress window's offer tab over an in-app offer wall whose fetch the test scripts.
class OfferTabTest : public ProgressWindowsFixture {
 protected:
  void SetUp() override { Boot(true, true); }

  ScriptedOfferWall& Wall() { return *ScriptedOfferWall::current; }

  // A failed assertion in here ends only this helper, not the test that called it, so the checks
  // that follow still run.
  void OpenOfferTab() {
    manager->Show<ProgressTrackerWindow, IProgressTracker*>(&Tracker());
    Settle();
    ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/OfferWallPage")));
    Settle();
  }
  std::vector<std::string> RowTitles() {
    std::vector<std::string> titles;
    for (OfferView* row : Get<ProgressTrackerWindow>()->OfferWallPanel()->List()->GetActiveElements<OfferView>())
      titles.push_back(TextAt(row->GetGameObject(), "Title"));
    return titles;
  }
};

TEST_F(OfferTabTest, TheTabListsOneRowPerOfferOfTheFetch) {
  Wall().AddOffer("sky", "Sky Stacker");
  Wall().AddOffer("harbor", "Harbor Tycoon");
  OpenOfferTab();
  EXPECT_TRUE(NodeIn<ProgressTrackerWindow>("Panel/Tabs/OfferWallPage")->ActiveSelf()) << "the wall exists";
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Sky Stacker", "Harbor Tycoon"}));
  EXPECT_FALSE(Get<ProgressTrackerWindow>()->Loading());
  EXPECT_FALSE(Get<Corvane::Windows::PopUpWindow>()->IsShown());
}

TEST_F(OfferTabTest, AFailedFetchClearsTheLoadingStateAndShowsTheErrorMessage) {
  Wall().AddOffer("sky", "Sky Stacker");
  // The offer stays in the wall's list while the fetch is rejected, so an empty tab proves that
  // the rows depend on the fetch and not just on `GetOffers`.
  Wall().failFetch = true;
  OpenOfferTab();
  EXPECT_TRUE(RowTitles().empty());
  EXPECT_FALSE(Get<ProgressTrackerWindow>()->Loading()) << "the loading icon does not stay up";
  auto* popUp = Get<Corvane::Windows::PopUpWindow>();
  ASSERT_TRUE(popUp->IsShown());
  EXPECT_EQ(TextAt(popUp->GetGameObject(), "Panel/Message"), "Something went wrong. Please try again later.");

  // The next fetch that works fills the list.
  popUp->Hide();
  // The pop-up has to be gone before the next tap, which is meant for the tab buttons of the
  // window.
  Settle();
  Wall().failFetch = false;
  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")));
  Settle();
  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/OfferWallPage")));
  Settle();
  EXPECT_EQ(RowTitles(), (std::vector<std::string>{"Sky Stacker"}));
}

TEST_F(OfferTabTest, ARowsTextsAndButtonsKeepToTheirOwnBoxesInEveryState) {
  using Corvane::SharedData::OfferStatus;
  // The longest title and description the shipped backend hands out.
  Wall().AddOffer("harbor", "Harbor Tycoon", "Install Harbor Tycoon and launch your first ship within a day.");
  OpenOfferTab();
  // One window serves all four states: the status is changed on the wall, and reopening the tab
  // makes the row take it up.
  for (const OfferStatus status :
       {OfferStatus::Available, OfferStatus::InProgress, OfferStatus::RewardAvailable, OfferStatus::Completed}) {
    SCOPED_TRACE(static_cast<int>(status));
    Wall().status = status;
    ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")));
    Settle();
    ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/OfferWallPage")));
    Settle();
    // The boxes are measured only after the row has its final texts and parts.
    Layout();
    const auto rows = Get<ProgressTrackerWindow>()->OfferWallPanel()->List()->GetActiveElements<OfferView>();
    ASSERT_EQ(rows.size(), 1u);
    // Comparing with an empty list instead of testing `empty()` makes a failure print the faults.
    EXPECT_EQ(testing_support::LayoutFaults(*rows[0]->GetTransform()), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace rewards_tests
