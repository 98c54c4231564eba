/*
 * Checks the two ways the player hears of finished progress: a toast that announces a completed
 * quest or achievement step, and a badge that shows while a reward is waiting. The tests change a
 * record in the fixture's tracker and then raise its update event, since the change alone tells
 * nobody. The toast is checked after Settle, while the badge is expected to follow as soon as the
 * event is raised.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProgressWindowsFixture.h"
#include "engine/core/GameObject.h"
#include "rewards/progress/ui/NotificationWindow.h"
#include "rewards/progress/ui/ProgressNotificator.h"
#include "rewards/progress/ui/ProgressTrackerWindow.h"

namespace rewards_tests {
namespace {

using Corvane::ProgressTracker::UI::NotificationWindow;
using Corvane::ProgressTracker::UI::ProgressNotificator;
using Corvane::ProgressTracker::UI::ProgressTrackerWindow;

class NotificationWindowTest : public ProgressWindowsFixture {
 protected:
  // Both records start at 8 of 10, so nothing can be claimed yet and setting progress to 10 is
  // what completes either one. The {0} in a title is filled with the target, which gives "Win 10
  // races".
  void SetUp() override {
    Boot();
    Tracker().AddQuest("daily", 10, 8, 7).progress = 8;
    Tracker().quests.back().first.titleKey = "Win {0} races";
    Tracker().AddAchievement("runner", 2, 0, 8);
    Tracker().achievements.back().first.titleKey = "Run {0} km";
    Settle();
  }

  bool ToastShown() { return Get<NotificationWindow>()->IsShown(); }
  std::string ToastText(const std::string& node) { return TextAt(Get<NotificationWindow>()->GetGameObject(), node); }
  /// Lets the toast's stay run out.
  void WaitOut() {
    Step(4 * 60);
    Settle();
  }
};

TEST_F(NotificationWindowTest, AQuestIsAnnouncedWhenItTurnsCompletedAndNotOnLaterUpdates) {
  Tracker().RaiseQuest("daily");
  Settle();
  EXPECT_FALSE(ToastShown()) << "still active";

  Tracker().Quest("daily")->progress = 10;
  Tracker().RaiseQuest("daily");
  Settle();
  ASSERT_TRUE(ToastShown());
  EXPECT_EQ(ToastText("Panel/Name"), "Win 10 races");
  EXPECT_EQ(ToastText("Panel/Reward"), "7");
  EXPECT_TRUE(NodeIn<NotificationWindow>("Panel/QuestTitle")->ActiveSelf());
  EXPECT_FALSE(NodeIn<NotificationWindow>("Panel/AchievementTitle")->ActiveSelf());
  WaitOut();
  EXPECT_FALSE(ToastShown()) << "the toast hides itself";
  EXPECT_FALSE(Get<ProgressTrackerWindow>()->IsShown()) << "a toast that timed out opens nothing";

  Tracker().RaiseQuest("daily");
  Settle();
  EXPECT_FALSE(ToastShown()) << "an update of a quest that stays completed";

  // The quest goes from completed to claimed and back with no Settle between the two events. The
  // toast returns only if the status is noted at each event; comparing just the settled states
  // would find completed both times.
  Tracker().Quest("daily")->rewardClaimed = true;
  Tracker().RaiseQuest("daily");
  Tracker().Quest("daily")->rewardClaimed = false;
  Tracker().Quest("daily")->progress = 10;
  Tracker().RaiseQuest("daily");
  Settle();
  EXPECT_TRUE(ToastShown()) << "completed again after a claim";
}

TEST_F(NotificationWindowTest, AnAchievementStepIsAnnouncedWithItsOwnReward) {
  Tracker().Achievement("runner")->steps[0].progress = 10;
  Tracker().RaiseAchievement("runner");
  Settle();
  ASSERT_TRUE(ToastShown());
  EXPECT_EQ(ToastText("Panel/Name"), "Run 10 km");
  EXPECT_EQ(ToastText("Panel/Reward"), "10");
  EXPECT_TRUE(NodeIn<NotificationWindow>("Panel/AchievementTitle")->ActiveSelf());
  EXPECT_FALSE(NodeIn<NotificationWindow>("Panel/QuestTitle")->ActiveSelf());
}

TEST_F(NotificationWindowTest, AnIdWithoutSettingsIsNeverAnnounced) {
  Corvane::SharedData::QuestData stray;
  stray.id = "gone";
  stray.progress = 99;
  // Raised on the event directly, because the tracker holds no quest with this id. Even a progress
  // of 99 has no target to be measured against.
  Tracker().questUpdated.Raise(stray);
  Settle();
  EXPECT_FALSE(ToastShown());
}

TEST_F(NotificationWindowTest, TheViewButtonHidesTheToastThenOpensTheProgressWindow) {
  Tracker().Quest("daily")->progress = 10;
  Tracker().RaiseQuest("daily");
  Settle();
  ASSERT_TRUE(ToastShown());
  // Tapping is what opens the progress window; a toast that merely times out leaves it closed. The
  // window receives the tracker as its argument.
  ASSERT_TRUE(Tap(PathIn<NotificationWindow>("Panel/View")));
  Settle();
  EXPECT_FALSE(ToastShown());
  auto* window = Get<ProgressTrackerWindow>();
  ASSERT_TRUE(window->IsShown());
  EXPECT_EQ(window->Arguments(), &Tracker());
}

TEST_F(NotificationWindowTest, TheBadgeIsVisibleExactlyWhileARewardCanBeClaimed) {
  engine::GameObject* badge = engine::GameObject::Create("Badge");
  badge->AddComponent<ProgressNotificator>();
  EXPECT_FALSE(badge->ActiveSelf());

  Tracker().Quest("daily")->progress = 10;
  Tracker().RaiseQuest("daily");
  EXPECT_TRUE(badge->ActiveSelf());
  Tracker().Quest("daily")->rewardClaimed = true;
  Tracker().RaiseQuest("daily");
  EXPECT_FALSE(badge->ActiveSelf());
  // The quest is already claimed here, so the badge comes back for the achievement alone: one
  // claimable reward of either kind is enough.
  Tracker().Achievement("runner")->steps[0].progress = 10;
  Tracker().RaiseAchievement("runner");
  EXPECT_TRUE(badge->ActiveSelf());
}

// Kept apart from NotificationWindowTest, whose SetUp boots with a tracker and fills it. Here
// Boot(false) leaves the tracker out, and the badge must stay hidden after a step has run.
class ProgressBadgeWithoutTrackerTest : public ProgressWindowsFixture {};

TEST_F(ProgressBadgeWithoutTrackerTest, StaysHidden) {
  Boot(false);
  engine::GameObject* badge = engine::GameObject::Create("Badge");
  badge->AddComponent<ProgressNotificator>();
  Step();
  EXPECT_FALSE(badge->ActiveSelf());
}

}  // namespace
}  // namespace rewards_tests
