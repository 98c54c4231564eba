/*
 * Two tables pin down the progress rules: one drives DecideSync, which picks nothing, upload or
 * download from the local and cloud checksums and totals, and the other drives
 * AddAchievementProgress over a two-step achievement. No tracker or server takes part. Each
 * achievement row copies its starting data, applies one amount and compares the text Steps makes
 * of the result, so a wrong step index and a wrong amount both show up.
 */
#include <gtest/gtest.h>

#include <string>

#include "rewards/progress/ProgressIncrements.h"
#include "rewards/progress/SyncDecision.h"

namespace {

using namespace Corvane::ProgressTracker;
using Corvane::SharedData::AchievementConfig;
using Corvane::SharedData::AchievementData;

TEST(SyncDecision, TheChecksumsThenTheTotalsDecide) {
  struct Case {
    const char* why;
    const char* local;
    std::int64_t localTotal;
    const char* cloud;
    std::int64_t cloudTotal;
    SyncAction action;
  };
  // Equal checksums settle it before the totals matter, and a cloud total of 0 settles it before
  // the margin does. After that a lead of 1 is not enough to upload but a lead of 2 is: 12 against
  // 11 downloads, 13 against 11 uploads.
  const Case cases[] = {
      {"equal checksums, whatever the totals", "a", 50, "a", 0, SyncAction::Nothing},
      {"an empty cloud always takes an upload", "a", 0, "b", 0, SyncAction::Upload},
      {"one ahead: the cloud wins", "a", 12, "b", 11, SyncAction::Download},
      {"level: the cloud wins", "a", 11, "b", 11, SyncAction::Download},
      {"behind: the cloud wins", "a", 3, "b", 11, SyncAction::Download},
      {"two ahead: the device uploads", "a", 13, "b", 11, SyncAction::Upload},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(DecideSync(c.local, c.localTotal, c.cloud, c.cloudTotal), c.action);
  }
}

// Steps of targets 10 and 20, the second starting at 5.
AchievementConfig TwoSteps(bool overshoot) {
  AchievementConfig config;
  config.id = "runner";
  config.steps = {{5, 0, 10}, {15, 5, 20}};
  config.allowOvershoot = overshoot;
  return config;
}

std::string Steps(const AchievementData& data) {
  std::string text = "step " + std::to_string(data.currentStep) + ":";
  for (const AchievementData::Step& step : data.steps) text += " " + std::to_string(step.progress);
  return text;
}

TEST(AchievementIncrement, ProgressCarriesIntoTheNextStepOnlyWhenAllowed) {
  struct Case {
    const char* why;
    bool overshoot;
    AchievementData before;
    int amount;
    const char* after;
  };
  // From 8 of 10, adding 7 makes 15: the surplus 5 lands on the next step's start of 5 and gives
  // 10. Where the next step already has an entry, that is the base instead: 9 + 3 leaves 2 over,
  // and 12 + 2 gives 14.
  const Case cases[] = {
      {"within the step", true, {{{false, 8}}, 0, "runner"}, 1, "step 0: 9"},
      {"exactly the target stays on the step", true, {{{false, 8}}, 0, "runner"}, 2, "step 0: 10"},
      {"the surplus enters the next step at its start", true, {{{false, 8}}, 0, "runner"}, 7, "step 1: 10 10"},
      {"without overshoot the step stops at its target", false, {{{false, 8}}, 0, "runner"}, 7, "step 0: 10"},
      {"the surplus at the last step is dropped", true, {{{true, 10}, {false, 15}}, 1, "runner"}, 50, "step 1: 10 20"},
      {"through two steps at once", true, {{{false, 0}}, 0, "runner"}, 100, "step 1: 10 20"},
      {"an existing next entry is used as it is", true, {{{false, 9}, {false, 12}}, 0, "runner"}, 3, "step 1: 10 14"},
      {"nothing for nothing", true, {{{false, 8}}, 0, "runner"}, 0, "step 0: 8"},
      {"nothing for less than nothing", true, {{{false, 8}}, 0, "runner"}, -5, "step 0: 8"},
      {"past the last step nothing moves", true, {{{true, 10}, {true, 20}}, 2, "runner"}, 5, "step 2: 10 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    AchievementData data = c.before;
    AddAchievementProgress(data, TwoSteps(c.overshoot), c.amount);
    EXPECT_EQ(Steps(data), c.after);
  }
}

}  // namespace
