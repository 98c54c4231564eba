/*
 * Checks a scrolling list that shows long sequences with a handful of pooled rows, rebinding them
 * as the content moves. Each test builds its own scroll view, lays out numbers that equal their
 * own index, then moves the content and updates the list by hand. Because value and index agree, a
 * row's value tells where it must sit. The pivot is the index of the first row in use, and most
 * checks follow it.
 */
#include "ui/lists/InfiniteElementSet.h"

#include "ListFixture.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {
using Corvane::Utils::UI::InfiniteElementSet;
using ui_tests::NumberRow;

// Each value equals its index: Numbers(4) gives 0, 1, 2, 3.
std::vector<int> Numbers(int count) {
  std::vector<int> values(static_cast<std::size_t>(count));
  std::iota(values.begin(), values.end(), 0);
  return values;
}

/// A 500-unit viewport over rows 90 units high with a spacing of 10: a pitch of 100 and six rows in use.
class InfiniteElementSetTest : public ui_tests::ListFixture {
 protected:
  InfiniteElementSet* MakeScrollList(const std::string& name) {
    engine::GameObject* canvas = MakeCanvas(name);
    engine::GameObject* viewport = MakeNode("Viewport", canvas, {400, 500});
    engine::GameObject* content = MakeNode("Content", viewport, {400, 0});
    // With the pivot at the top edge, the content extends downwards when the lay-out sets its
    // height, and row positions count down from 0.
    content->GetComponent<engine::RectTransform>()->SetPivot({0.5f, 1.0f});
    engine::GameObject* row = MakeNode("Row", content, {400, 90});
    auto* scroll = viewport->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->GetComponent<engine::RectTransform>());
    scroll->SetContent(content->GetComponent<engine::RectTransform>());
    auto* set = viewport->AddComponent<InfiniteElementSet>();
    set->SetTemplate(row->AddComponent<NumberRow>());
    set->SetSpacing(10);
    set->SetScrollRect(scroll);
    return set;
  }

  static void ScrollTo(InfiniteElementSet* set, float y) {
    engine::RectTransform* content = set->ScrollRect()->Content();
    content->SetAnchoredPosition({content->AnchoredPosition().x, y});
    // Called directly so that the result can be checked at once, without running a frame.
    set->UpdateElements();
  }

  /// Every row in use shows the value of its place and sits at that value's pitch.
  static void ExpectRowsInPlace(const InfiniteElementSet* set, int count) {
    const auto& rows = set->CurrentElements();
    for (std::size_t k = 0; k < rows.size(); ++k) {
      // Entry k lies k places after the pivot. With a pivot of 2, entry 3 must show 5 and sit at
      // -500.
      const int value = set->CurrentPivot() + static_cast<int>(k);
      // Places past the end of the list must be null and not keep a leftover row.
      if (value >= count) {
        EXPECT_EQ(rows[k], nullptr) << k;
        continue;
      }
      ASSERT_NE(rows[k], nullptr) << k;
      const auto* row = static_cast<const NumberRow*>(rows[k]);
      EXPECT_EQ(row->Value(), value) << k;
      EXPECT_FLOAT_EQ(rows[k]->RectTransform()->AnchoredPosition().y, -100.0f * static_cast<float>(value)) << k;
      EXPECT_TRUE(rows[k]->GetGameObject()->ActiveSelf()) << k;
    }
  }

  // Sums the bindings over the whole pool, so the difference between two readings is the number of
  // rebinds in between.
  static int SetUpCalls(const InfiniteElementSet* set) {
    int calls = 0;
    for (std::size_t i = 0; i < set->PoolSize(); ++i) calls += set->GetElementAt<NumberRow>(i)->setUpCount;
    return calls;
  }
};

TEST_F(InfiniteElementSetTest, LayOutBindsOnlyTheRowsThatFit) {
  InfiniteElementSet* set = MakeScrollList("A");
  set->SetUp<NumberRow, int>(Numbers(10'000));
  EXPECT_FLOAT_EQ(set->ElementHeight(), 100.0f);
  // Five pitches of 100 fill the viewport, and the sixth row covers the one cut off at an edge
  // while scrolling.
  EXPECT_EQ(set->VisibleElementCount(), 6);
  EXPECT_EQ(set->PoolSize(), 6u);
  EXPECT_FLOAT_EQ(set->ScrollRect()->Content()->SizeDelta().y, 1'000'000.0f);
  EXPECT_FALSE(set->Template()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(set->GetElementAt<NumberRow>(0)->initCount, 0);  // the scrolling lay-out does not initialise rows
  ExpectRowsInPlace(set, 10'000);
}

TEST_F(InfiniteElementSetTest, ThePivotFollowsTheScrollPositionWithinTheList) {
  InfiniteElementSet* set = MakeScrollList("A");
  set->SetUp<NumberRow, int>(Numbers(20));
  // The pivot is y / 100 rounded up, less one, kept between 0 and 20 - 6 = 14. So 101 gives 1, 200
  // still gives 1, and 1'401 gives 14. The steps jump both ways, so rows are recycled at either
  // end.
  const struct {
    float y;
    int pivot;
  } steps[] = {
      {0, 0},   {50, 0},   {100, 0},                                           // at an exact pitch, the row just above
      {101, 1}, {200, 1},  {300, 2},    {1'000, 9},  {1'001, 10}, {1e6f, 14},  // never past count - rows in use
      {250, 2}, {-400, 0}, {1'401, 14}, {1'400, 13}, {1'399, 13},
  };
  for (const auto& [y, pivot] : steps) {
    ScrollTo(set, y);
    EXPECT_EQ(set->CurrentPivot(), pivot) << y;
    ExpectRowsInPlace(set, 20);
  }
  EXPECT_EQ(static_cast<const NumberRow*>(set->CurrentElements().front())->Value(), 13);
  // This moves the pivot from 13 to its limit of 14, where the sixth entry shows the last value,
  // 14 + 5 = 19.
  ScrollTo(set, 1'500);
  EXPECT_EQ(static_cast<const NumberRow*>(set->CurrentElements().back())->Value(), 19);
}

TEST_F(InfiniteElementSetTest, AJumpRebindsOncePerRowAndEndsLikeSingleSteps) {
  InfiniteElementSet* jumped = MakeScrollList("A");
  InfiniteElementSet* stepped = MakeScrollList("B");
  jumped->SetUp<NumberRow, int>(Numbers(50));
  stepped->SetUp<NumberRow, int>(Numbers(50));
  // Read after the lay-out so that the first bindings are left out of the count.
  const int before = SetUpCalls(jumped);

  ScrollTo(jumped, 1'050);
  for (int k = 1; k <= 10; ++k) ScrollTo(stepped, 100.0f * static_cast<float>(k) + 50.0f);

  // Going from pivot 0 to 10 takes ten rebinds, one for each place passed. With six rows in the
  // pool, some are bound more than once on the way.
  EXPECT_EQ(SetUpCalls(jumped) - before, 10);
  EXPECT_EQ(jumped->CurrentPivot(), 10);
  EXPECT_EQ(stepped->CurrentPivot(), 10);
  for (std::size_t k = 0; k < jumped->CurrentElements().size(); ++k) {
    // The same pool rows sit at the same places.
    const auto* a = jumped->CurrentElements()[k];
    const auto* b = stepped->CurrentElements()[k];
    std::size_t ia = 0;
    std::size_t ib = 0;
    for (std::size_t i = 0; i < jumped->PoolSize(); ++i) {
      // The two lists own different row objects, so rows are compared by their index in the pool
      // and not by address.
      if (jumped->GetElementAt<NumberRow>(i) == a) ia = i;
      if (stepped->GetElementAt<NumberRow>(i) == b) ib = i;
    }
    EXPECT_EQ(ia, ib) << k;
  }
  ExpectRowsInPlace(jumped, 50);
}

TEST_F(InfiniteElementSetTest, ShortListsNeverRecycleAndANewLayOutResets) {
  InfiniteElementSet* set = MakeScrollList("A");
  set->UpdateElements();  // safe before the first lay-out
  set->SetUp<NumberRow, int>(Numbers(30));
  ScrollTo(set, 900);
  // The list must really be scrolled away from the top, or the reset to 0 below would prove
  // nothing.
  ASSERT_EQ(set->CurrentPivot(), 8);

  set->SetUp<NumberRow, int>(Numbers(4));
  EXPECT_EQ(set->CurrentPivot(), 0);
  EXPECT_FLOAT_EQ(set->ScrollRect()->Content()->SizeDelta().y, 400.0f);
  EXPECT_EQ(set->ActiveElementsCount(), 4u);
  const int calls = SetUpCalls(set);
  // Four values are fewer than the six rows in use, so the pivot has nowhere to go, even at 2'000,
  // and no row is bound again.
  for (const float y : {0.0f, 150.0f, 350.0f, 2'000.0f}) {
    ScrollTo(set, y);
    EXPECT_EQ(set->CurrentPivot(), 0) << y;
    ExpectRowsInPlace(set, 4);  // entries 4 and 5 stay empty
  }
  EXPECT_EQ(SetUpCalls(set), calls);
}

TEST_F(InfiniteElementSetTest, AMissingScrollViewFailsTheLayOut) {
  InfiniteElementSet* set = MakeScrollList("A");
  set->SetScrollRect(nullptr);
  EXPECT_THROW((set->SetUp<NumberRow, int>(Numbers(3))), std::logic_error);
  // Without a scroll view an update must return quietly, since an exception here would fail the
  // test.
  set->UpdateElements();
}
}  // namespace
