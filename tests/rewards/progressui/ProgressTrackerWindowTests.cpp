/*
 * Checks the progress window from outside: tests write quests and achievements into the scripted
 * tracker, show the window, tap its tabs and read texts and visible parts from the rows. Records
 * are mostly written before `Open`, as the window then lists them. Later changes reach the rows
 * through the tracker's update events or the fake clock's value. The small helpers turn a row into
 * a short string, so that one comparison covers what is shown and what is hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgressWindowsFixture.h"
#include "rewards/progress/ui/AchievementView.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"
#include "rewards/progress/ui/QuestView.h"
#include "support/LayoutFaults.h"
#include "ui/lists/ElementSet.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/widgets/AsyncButton.h"

namespace rewards_tests {
namespace {

using Corvane::Core::IProgressTracker;
using Corvane::ProgressTracker::UI::AchievementView;
using Corvane::ProgressTracker::UI::ProgressTrackerWindow;
using Corvane::ProgressTracker::UI::QuestView;

class ProgressTrackerWindowTest : public ProgressWindowsFixture {
 protected:
  // No offer wall is linked here, which the test of the hidden offer tab depends on.
  void SetUp() override { Boot(); }

  // Waits for the show animation to end, so that the returned window can be tapped and read at
  // once.
  ProgressTrackerWindow* Open() {
    manager->Show<ProgressTrackerWindow, IProgressTracker*>(&Tracker());
    Settle();
    return Get<ProgressTrackerWindow>();
  }
  void Close() {
    Get<ProgressTrackerWindow>()->Hide();
    Settle();
  }
  // The name is that of the page's object, which equals the last part of its tab button's path,
  // such as "QuestsPage".
  std::string ActiveTab() {
    auto* tab = Get<ProgressTrackerWindow>()->ActiveTabPanel();
    return tab != nullptr ? tab->GetGameObject()->Name() : "none";
  }
  // Also works on a hidden window, since it asks the list for its active elements and not for what
  // is on screen.
  std::vector<QuestView*> QuestRows() {
    return Get<ProgressTrackerWindow>()->QuestsPanel()->List()->GetActiveElements<QuestView>();
  }
  std::vector<AchievementView*> AchievementRows() {
    return Get<ProgressTrackerWindow>()->AchievementsPanel()->List()->GetActiveElements<AchievementView>();
  }
  /// The status parts a row shows, of Progress, Claim, Done and Cooldown.
  static std::string Parts(engine::Component* row) {
    std::string parts;
    // The names come out in this fixed order with a space between, so a row showing two parts
    // gives "Progress Claim". A result of just "Claim" thus also proves that the other three are
    // hidden. A row in a hidden window or on a hidden page gives an empty string.
    for (const char* part : {"Progress", "Claim", "Done", "Cooldown"})
      if (ShownAt(row->GetGameObject(), part)) parts += parts.empty() ? part : std::string(" ") + part;
    return parts;
  }
  /// "filled/total" of the stars a row shows, or "none" when its star bar is hidden.
  static std::string Stars(AchievementView* row) {
    engine::GameObject* bar = row->GetGameObject()->GetTransform()->Find("Stars")->GetGameObject();
    if (!bar->ActiveInHierarchy()) return "none";
    int filled = 0;
    // Only active stars count towards the total, so spare stars kept by the set for longer
    // achievements do not distort it.
    const auto stars = bar->GetComponent<Corvane::Utils::UI::ElementSet>()->GetActiveElements<engine::Component>();
    for (engine::Component* star : stars)
      if (ShownAt(star->GetGameObject(), "On")) ++filled;
    return std::to_string(filled) + "/" + std::to_string(stars.size());
  }
};

TEST_F(ProgressTrackerWindowTest, OpensOnTheTabOfAReadyRewardElseOnTheTabShownLast) {
  // Neither is ready to claim: the quest stands at 3 of 10 and the achievement's single step at 4
  // of 10.
  Tracker().AddQuest("daily", 10, 3);
  Tracker().AddAchievement("runner", 1, 0, 4);
  Open();
  EXPECT_EQ(ActiveTab(), "AchievementsPage") << "nothing to claim and no tab shown yet";

  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")));
  EXPECT_EQ(ActiveTab(), "QuestsPage");
  // The tab is chosen on show, so each change of the records is followed by a close and a new
  // open.
  Close();
  Open();
  EXPECT_EQ(ActiveTab(), "QuestsPage") << "nothing to claim: the tab shown last";

  // Progress 10 meets the step's target of 10, which turns the achievement claimable while the
  // quest is still at 3.
  Tracker().Achievement("runner")->steps[0].progress = 10;
  Close();
  Open();
  EXPECT_EQ(ActiveTab(), "AchievementsPage") << "only an achievement to claim";

  // Both are claimable from here on, so this settles which one wins: the tracker looks through the
  // quests first and reports a quest.
  Tracker().Quest("daily")->progress = 10;
  Close();
  Open();
  EXPECT_EQ(ActiveTab(), "QuestsPage") << "a quest to claim comes first";
  auto* window = Get<ProgressTrackerWindow>();
  EXPECT_TRUE(window->QuestsPanel()->Shown());
  EXPECT_FALSE(window->AchievementsPanel()->Shown()) << "one page at a time";
  EXPECT_FALSE(window->Loading()) << "the list came";
}

TEST_F(ProgressTrackerWindowTest, WithoutAnOfferWallItsTabButtonAndTheExternalEntryStayHidden) {
  Open();
  EXPECT_FALSE(NodeIn<ProgressTrackerWindow>("Panel/Tabs/OfferWallPage")->ActiveSelf());
  EXPECT_TRUE(NodeIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")->ActiveSelf());
  EXPECT_FALSE(NodeIn<ProgressTrackerWindow>("Panel/ExternalOfferWall")->ActiveSelf());
}

TEST_F(ProgressTrackerWindowTest, TheWalletIsRefreshedAtMostOnceInFiveSecondsOfRealTime) {
  Open();
  EXPECT_EQ(Tracker().refreshes, 0) << "a show in the app's first five seconds";
  Close();
  // These are 5 * 60 + 6 = 306 steps, a few more than the five seconds need, so the limit has
  // surely passed. The fake server clock stands still meanwhile, which shows that the limit does
  // not depend on it.
  Step(5 * 60 + 6);
  Open();
  EXPECT_EQ(Tracker().refreshes, 1);
  Close();
  Open();
  EXPECT_EQ(Tracker().refreshes, 1) << "the second show within five seconds";
  Close();
  Step(5 * 60 + 6);
  Open();
  EXPECT_EQ(Tracker().refreshes, 2);
}

TEST_F(ProgressTrackerWindowTest, AQuestRowShowsItsProgressAndThePartsOfItsStatus) {
  struct Case {
    const char* name;
    std::int32_t progress;
    bool claimed;
    std::int64_t cooldownLeft;  // seconds from now to the unlock time; 0 for none
    const char* progressText;
    const char* parts;
    const char* cooldown;
  };
  const std::vector<Case> cases = {
      {"active", 7, false, 0, "7/10", "Progress", ""},
      {"completed", 10, false, 0, "10/10", "Claim", ""},
      {"rewarded", 10, true, 0, "10/10", "Done", ""},
      {"on cooldown", 0, false, 90, "0/10", "Cooldown", "01:30"},
      {"unlocking this second", 0, false, -1, "0/10", "Cooldown", "00:00"},
  };
  // The clock does not move during this test, so the cooldown texts are exact.
  const std::int64_t now = Clock().now.Value();
  for (const Case& c : cases) {
    // The reference points into the tracker's vector and holds only until the next `AddQuest`, so
    // each round finishes with it before adding another quest.
    auto& quest = Tracker().AddQuest(c.name, 10, c.progress);
    quest.rewardClaimed = c.claimed;
    // Three cases: 90 sets the unlock time 90 seconds ahead and shows "01:30", -1 stands for an
    // unlock time equal to now and shows "00:00", and 0 leaves the quest without a cooldown.
    if (c.cooldownLeft != 0) quest.unlockTimestamp = c.cooldownLeft > 0 ? now + c.cooldownLeft : now;
  }
  Tracker().quests[0].first.titleKey = "Reach {0} wins";
  Open();
  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")));
  const auto rows = QuestRows();
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    engine::GameObject* row = rows[i]->GetGameObject();
    EXPECT_EQ(TextAt(row, "Progress/Text"), cases[i].progressText);
    EXPECT_EQ(Parts(rows[i]), cases[i].parts);
    EXPECT_EQ(TextAt(row, "Cooldown"), cases[i].cooldown);
    // The reward is the default of `AddQuest`, as no case passes its own.
    EXPECT_EQ(TextAt(row, "Reward"), "5");
  }
  EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Title"), "Reach 10 wins") << "the target fills the title";
  // The expected text is the key itself, which `AddQuest` builds from the id "completed".
  EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Description"), "completed_description");
}

TEST_F(ProgressTrackerWindowTest, AQuestRowFollowsTheClockUntilItsCooldownEnds) {
  const std::int64_t now = Clock().now.Value();
  Tracker().AddQuest("daily", 10, 0).unlockTimestamp = now + 2;
  Open();
  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/Tabs/QuestsPage")));
  QuestView* row = QuestRows().at(0);
  EXPECT_EQ(TextAt(row->GetGameObject(), "Cooldown"), "00:02");
  // Other parts may listen to the clock too, so the count is taken while the row follows it and
  // later checks compare against this number.
  const std::size_t following = Clock().now.OnValueChanged().HandlerCount();

  Clock().now.SetValue(now + 1);
  EXPECT_EQ(TextAt(row->GetGameObject(), "Cooldown"), "00:01");
  // At the unlock time zero seconds are left, yet the cooldown holds; it ends one second later, at
  // now + 3. A change of this boundary would show here.
  Clock().now.SetValue(now + 2);
  EXPECT_EQ(Parts(row), "Cooldown") << "still on cooldown at the unlock time itself";
  EXPECT_EQ(TextAt(row->GetGameObject(), "Cooldown"), "00:00");

  Clock().now.SetValue(now + 3);
  EXPECT_EQ(Parts(row), "Progress") << "the row shows its new status by itself";
  EXPECT_EQ(Clock().now.OnValueChanged().HandlerCount(), following - 1) << "and stops following the clock";

  Close();
  Open();
  // The row had let go of the clock, so this new cooldown has to bring the count back up by one.
  // The second raise repeats the update of a row that already follows the clock; a subscription
  // added without dropping the old one would give `following + 1`.
  Tracker().Quest("daily")->unlockTimestamp = now + 100;
  Tracker().RaiseQuest("daily");
  Tracker().RaiseQuest("daily");
  EXPECT_EQ(Clock().now.OnValueChanged().HandlerCount(), following) << "one clock subscription per row";
}

TEST_F(ProgressTrackerWindowTest, AnAchievementShowsOneStarPerStepOnlyWithSeveralSteps) {
  struct Case {
    const char* name;
    int steps;
    std::int32_t currentStep;
    std::int32_t progress;
    const char* stars;
    const char* progressText;
  };
  const std::vector<Case> cases = {
      {"one step", 1, 0, 4, "none", "4/10"},
      {"second of three", 3, 1, 4, "1/3", "4/10"},
      {"three rewarded", 3, 3, 0, "3/3", "10/10"},
  };
  // In the second case step 0 is rewarded and step 1 stands at 4, so one of three stars is filled.
  // In the third the current step equals the number of steps, so every step is rewarded, the given
  // progress of 0 goes unused and the last step's 10/10 is shown.
  for (const Case& c : cases) Tracker().AddAchievement(c.name, c.steps, c.currentStep, c.progress);
  Open();
  const auto rows = AchievementRows();
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(Stars(rows[i]), cases[i].stars);
    EXPECT_EQ(TextAt(rows[i]->GetGameObject(), "Progress/Text"), cases[i].progressText);
  }
  EXPECT_EQ(Parts(rows[2]), "Done");
  // `AddAchievement` gives step i a reward of 10 * (i + 1), so step 1 pays 20 while step 0 would
  // pay 10.
  EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Reward"), "20") << "the current step's reward";
}

TEST_F(ProgressTrackerWindowTest, QuestAndAchievementRowsKeepTheirPartsInTheirOwnBoxes) {
  // The shipped backend's test quest and achievement, with their texts; the achievement has stars and a claim.
  Tracker().AddQuest("test_quest", 3, 1);
  Tracker().quests.back().first.titleKey = "Test quest: {0} steps";
  Tracker().quests.back().first.descriptionKey = "Increment it from the sample";
  // Step 1 of 3 at progress 10 of 10 is the fullest row: the star bar and the claim button are
  // visible together.
  Tracker().AddAchievement("test_achievement", 3, 1, 10);
  Tracker().achievements.back().first.titleKey = "Test achievement: {0} steps";
  Tracker().achievements.back().first.descriptionKey = "Increment it from the sample";
  Open();
  for (const char* tab : {"QuestsPage", "AchievementsPage"}) {
    SCOPED_TRACE(tab);
    ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>(std::string("Panel/Tabs/") + tab)));
    Settle();
    // Done after the tab switch, so that the page being measured is the one that is shown.
    Layout();
    // The two row types are unrelated pointers to the conditional operator; casting one to the
    // base lets the other convert to it.
    engine::Component* row =
        std::string(tab) == "QuestsPage" ? static_cast<engine::Component*>(QuestRows().at(0)) : AchievementRows().at(0);
    EXPECT_EQ(testing_support::LayoutFaults(*row->GetTransform()), std::vector<std::string>{});
  }
}

TEST_F(ProgressTrackerWindowTest, TheListsFollowTheTrackerAlsoWhileTheWindowIsHidden) {
  Tracker().AddQuest("daily", 10, 3);
  Open();
  Close();
  // Adding a quest raises no event. The single raise for "daily" below is the only signal, and the
  // new "weekly" row is expected after it as well, so one quest's update must bring the whole list
  // up to date.
  Tracker().AddQuest("weekly", 5, 1);
  Tracker().Quest("daily")->progress = 4;
  Tracker().RaiseQuest("daily");
  const auto rows = QuestRows();
  ASSERT_EQ(rows.size(), 2U);
  EXPECT_EQ(TextAt(rows[0]->GetGameObject(), "Progress/Text"), "4/10");
  EXPECT_EQ(TextAt(rows[1]->GetGameObject(), "Progress/Text"), "1/5");
}

TEST_F(ProgressTrackerWindowTest, AClaimRunsFromTheRowAndAFailedOneShowsTheGenericError) {
  // A quest at its target makes the window open on the quests page, so no tap on a tab is needed
  // before the claim.
  Tracker().AddQuest("daily", 10, 10);
  Open();
  ASSERT_EQ(ActiveTab(), "QuestsPage");
  QuestView* row = QuestRows().at(0);
  // The row's name is read from its object, as the list decides what its rows are called.
  ASSERT_TRUE(Tap(PathIn<ProgressTrackerWindow>("Panel/QuestsPage/List/") + row->GetGameObject()->Name() + "/Claim"));
  EXPECT_EQ(Tracker().calls, std::vector<std::string>{"ClaimQuestReward daily"});
  auto* claim = row->GetGameObject()->GetTransform()->Find("Claim")->GetGameObject();
  // The tracker hands back a promise that it leaves pending, so the button can be seen in its
  // waiting state.
  EXPECT_TRUE(claim->GetComponent<Corvane::Windows::AsyncButton>()->Loading()) << "until the claim settles";

  // The failure arrives through the tracker's event and not through the claim's promise, which
  // stays pending.
  Tracker().claimError.Raise(Corvane::Core::MakeError("refused"));
  Settle();
  auto* popUp = Get<Corvane::Windows::PopUpWindow>();
  ASSERT_TRUE(popUp->IsShown());
  EXPECT_EQ(TextAt(popUp->GetGameObject(), "Panel/Message"), "Something went wrong. Please try again later.")
      << "the shipped text of \"generic_error\"";
  EXPECT_EQ(Parts(row), "Claim") << "the row keeps its state";
}

}  // namespace
}  // namespace rewards_tests
