/*
 * Checks the functions that read a saved quest or achievement record against its config and give
 * its status, progress, share and reward. The record holds what changes, the config holds the
 * targets and rewards, and a quest's status gets the time as an argument, so no clock is involved.
 * Reading a quest's status can change its record, so the order of readings matters there.
 */
#include "core/shareddata/ProgressStatus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Corvane::SharedData;

namespace {
constexpr std::int64_t kNow = 1'766'800'000;

QuestConfig Quest(std::int32_t target, bool repeatable) {
  QuestConfig config;
  config.id = "daily_jumps";
  config.targetAmount = target;
  config.repeatable = repeatable;
  config.reward = 50;
  return config;
}

// Steps of targets 10 and 20, starting at 0 and 10.
AchievementConfig TwoSteps() {
  AchievementConfig config;
  config.id = "runner";
  // Each step is its reward, its start and its target.
  config.steps = {{5, 0, 10}, {15, 10, 20}};
  return config;
}
}  // namespace

TEST(ProgressStatusTest, AQuestsStatusFollowsItsClaimItsCooldownAndItsTarget) {
  struct Case {
    const char* why;
    bool claimed;
    bool repeatable;
    std::int64_t unlock;
    std::int32_t progress;
    ProgressItemStatus status;
    bool claimedAfter;
  };
  // The rows fix the order of the rules. A claim is looked at before the cooldown, and the
  // cooldown before the target: with 10 of 10 done and the unlock time equal to kNow, the quest is
  // still cooling down.
  const Case cases[] = {
      {"fresh", false, false, 0, 0, ProgressItemStatus::Active, false},
      {"at its target", false, false, 0, 10, ProgressItemStatus::Completed, false},
      {"claimed once and for all", true, false, 0, 10, ProgressItemStatus::Rewarded, true},
      {"a claimed repeatable quest goes on, its claim cleared", true, true, kNow + 600, 10, ProgressItemStatus::Active,
       false},
      {"cooling down until its unlock time", false, true, kNow, 10, ProgressItemStatus::OnCooldown, false},
      {"a second after the unlock time", false, true, kNow - 1, 10, ProgressItemStatus::Completed, false},
      {"a second after the unlock time, not done", false, true, kNow - 1, 3, ProgressItemStatus::Active, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    QuestData data = CreateQuest(Quest(10, c.repeatable));
    data.rewardClaimed = c.claimed;
    data.unlockTimestamp = c.unlock;
    data.progress = c.progress;
    EXPECT_EQ(GetStatus(data, Quest(10, c.repeatable), kNow), c.status);
    EXPECT_EQ(data.rewardClaimed, c.claimedAfter);
  }
}

TEST(ProgressStatusTest, AClaimedRepeatableQuestMeetsItsCooldownOnTheSecondReading) {
  QuestData data = CreateQuest(Quest(10, true));
  data.rewardClaimed = true;
  data.unlockTimestamp = kNow + 600;
  EXPECT_EQ(GetStatus(data, Quest(10, true), kNow), ProgressItemStatus::Active);
  // The first reading cleared the claim, so this one gets as far as the unlock time, 600 ahead of
  // kNow.
  EXPECT_EQ(GetStatus(data, Quest(10, true), kNow), ProgressItemStatus::OnCooldown);
}

TEST(ProgressStatusTest, AQuestsProgressIsAShareOfItsTargetAndATargetOfZeroGivesZero) {
  QuestData data = CreateQuest(Quest(10, false));
  data.progress = 5;
  EXPECT_EQ(GetProgress(data, Quest(10, false)), (std::pair<std::int32_t, std::int32_t>{5, 10}));
  EXPECT_FLOAT_EQ(GetProgressNormalized(data, Quest(10, false)), 0.5f);
  EXPECT_EQ(GetProgressNormalized(data, Quest(0, false)), 0.0f) << "not NaN";
  EXPECT_EQ(GetReward(data, Quest(10, false)), 50);
}

TEST(ProgressStatusTest, AnAchievementStepsShareRunsFromItsStartToItsTarget) {
  const struct {
    std::int32_t progress;
    float share;
  } cases[] = {{15, 0.5f}, {5, 0.0f}, {25, 1.0f}, {10, 0.0f}, {20, 1.0f}};
  // The current step runs from 10 to 20, so 15 gives (15 - 10) / (20 - 10) = 0.5. The 5 lies
  // before the start and the 25 past the target, and both are held to the range 0 to 1.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    AchievementData data{{{true, 10}, {false, c.progress}}, 1, "runner"};
    EXPECT_FLOAT_EQ(GetProgressNormalized(data, TwoSteps()), c.share);
    EXPECT_EQ(GetReward(data, TwoSteps()), 15);
  }
  AchievementConfig flat = TwoSteps();
  // Start and target are equal, so the span to divide by is zero.
  flat.steps[0] = {5, 10, 10};
  EXPECT_EQ(GetProgressNormalized(AchievementData{{{false, 10}}, 0, "runner"}, flat), 0.0f);
}

TEST(ProgressStatusTest, AnAchievementPastItsLastStepIsRewardedAndComplete) {
  // An index of 2 is one past the two steps. Progress then falls back to the last step's 20 of 20,
  // and no step is left to give a reward.
  const AchievementData done{{{true, 10}, {true, 20}}, 2, "runner"};
  EXPECT_EQ(GetStatus(done, TwoSteps()), ProgressItemStatus::Rewarded);
  EXPECT_EQ(GetProgress(done, TwoSteps()), (std::pair<std::int32_t, std::int32_t>{20, 20}));
  EXPECT_EQ(GetProgressNormalized(done, TwoSteps()), 1.0f);
  EXPECT_EQ(GetReward(done, TwoSteps()), 0);
}

TEST(ProgressStatusTest, OnlyTheCurrentStepDecidesAnAchievementsStatus) {
  EXPECT_EQ(GetStatus(AchievementData{{{false, 10}}, 0, "runner"}, TwoSteps()), ProgressItemStatus::Completed);
  EXPECT_EQ(GetStatus(AchievementData{{{true, 10}}, 0, "runner"}, TwoSteps()), ProgressItemStatus::Rewarded);
  EXPECT_EQ(GetStatus(AchievementData{{{false, 10}, {false, 12}}, 1, "runner"}, TwoSteps()), ProgressItemStatus::Active)
      << "an earlier unclaimed step does not make the achievement complete";
}

TEST(ProgressStatusTest, ANewRecordStartsAtTheFirstStepsStart) {
  AchievementConfig config = TwoSteps();
  // A start other than zero tells a copied start from a default.
  config.steps[0].startAmount = 3;
  const AchievementData fresh = CreateAchievement(config);
  EXPECT_EQ(fresh.id, "runner");
  EXPECT_EQ(fresh.currentStep, 0);
  ASSERT_EQ(fresh.steps.size(), 1u);
  EXPECT_EQ(fresh.steps[0].progress, 3);
  EXPECT_FALSE(fresh.steps[0].rewardClaimed);
  const QuestData quest = CreateQuest(Quest(10, true));
  EXPECT_EQ(quest.id, "daily_jumps");
  EXPECT_EQ(quest.progress, 0);
}
