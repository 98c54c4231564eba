#include "engine/physics/bullet/ContactTracker.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace engine {
namespace {

using P = ContactPhase;

TEST(ContactTrackerTest, DiffsSuccessiveStepsIntoEnterStayExit) {
  ContactTracker tracker;
  // Step 1: one trigger pair and one solid pair start (given unordered and reversed).
  auto events = tracker.Update({{9, 4, false}, {7, 3, true}});
  std::vector<ContactEvent> expected{
      {3, 7, true, P::Enter}, {3, 7, true, P::Stay}, {4, 9, false, P::Enter}, {4, 9, false, P::Stay}};
  EXPECT_EQ(events, expected);

  // Step 2: the trigger pair persists, the solid pair ends, a new trigger pair with a lower key starts.
  events = tracker.Update({{3, 7, true}, {1, 2, true}});
  expected = {{1, 2, true, P::Enter}, {1, 2, true, P::Stay}, {3, 7, true, P::Stay}, {4, 9, false, P::Exit}};
  EXPECT_EQ(events, expected);

  // Step 3: nothing touches.
  events = tracker.Update({});
  expected = {{1, 2, true, P::Exit}, {3, 7, true, P::Exit}};
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(tracker.Touching().empty());

  // Step 4: the caller's list is handed back empty, to be filled again; nothing of the steps before shows.
  std::vector<TouchingPair> pairs{{5, 6, false}};
  events = tracker.Update(std::move(pairs));
  EXPECT_TRUE(pairs.empty());  // NOLINT(bugprone-use-after-move): handed back on purpose
  expected = {{5, 6, false, P::Enter}, {5, 6, false, P::Stay}};
  EXPECT_EQ(events, expected);
  pairs.push_back({5, 6, false});
  events = tracker.Update(std::move(pairs));
  expected = {{5, 6, false, P::Stay}};
  EXPECT_EQ(events, expected);
}

TEST(ContactTrackerTest, DuplicatesCollapseAndForgottenPairsEndWithoutExit) {
  ContactTracker tracker;
  auto events = tracker.Update({{5, 6, false}, {6, 5, false}, {5, 6, false}, {2, 8, true}});
  ASSERT_EQ(events.size(), 4u);
  tracker.Forget(6);
  events = tracker.Update({{2, 8, true}});
  std::vector<ContactEvent> expected{{2, 8, true, P::Stay}};
  EXPECT_EQ(events, expected);
}

TEST(ContactTrackerTest, PairSwitchingKindEndsOneAndBeginsTheOther) {
  ContactTracker tracker;
  tracker.Update({{1, 2, false}});
  auto events = tracker.Update({{1, 2, true}});
  std::vector<ContactEvent> expected{{1, 2, true, P::Enter}, {1, 2, true, P::Stay}, {1, 2, false, P::Exit}};
  EXPECT_EQ(events, expected);
}

}  // namespace
}  // namespace engine
