/*
 * Checks how a pooled list turns a sequence of values into rows: which rows are created, reused,
 * hidden or left alone, and how click handlers stay attached. The fixture builds one list with a
 * NumberRow template, and the tests lay it out repeatedly and read the rows back by pool index.
 * Rows beyond the end of a shorter sequence stay in the pool, hidden and with their old values,
 * and several checks rely on that.
 */
#include "ui/lists/ElementSet.h"

#include "ListFixture.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
using Corvane::Utils::UI::ElementFor;
using Corvane::Utils::UI::ElementSet;
using ui_tests::NumberRow;

/// A row class the test template does not carry.
class OtherRow final : public ElementFor<int> {
  ENGINE_TYPE(OtherRow)

 protected:
  void OnClicked() override {}
  void OnSetUp(const int& /*value*/) override {}
};

class ElementSetTest : public ui_tests::ListFixture {
 protected:
  ElementSetTest() : set(MakeList<ElementSet, NumberRow>()) {}

  // The index runs over the whole pool, so hidden rows can be read as well as shown ones.
  NumberRow* Row(std::size_t index) const { return set->GetElementAt<NumberRow>(index); }
  // Calls the row's click method directly, without going through the screen, so a hidden row can
  // be clicked too.
  static void Click(NumberRow* row) {
    engine::PointerEventData data;
    row->OnPointerClick(data);
  }

  ElementSet* set;
};

TEST_F(ElementSetTest, LayOutsReuseThePoolAndInitialiseOnlyNewRows) {
  const struct {
    std::vector<int> values;
    std::size_t pool;
    std::vector<int> poolValues;  // the value every pool row holds, shown or hidden
    std::vector<int> initCounts;
  } steps[] = {
      {{10, 11, 12, 13, 14}, 5, {10, 11, 12, 13, 14}, {1, 1, 1, 1, 1}},
      {{20, 21, 22}, 5, {20, 21, 22, 13, 14}, {1, 1, 1, 1, 1}},  // rows 3 and 4 hide and keep their values
      {{30, 31, 32, 33, 34, 35}, 6, {30, 31, 32, 33, 34, 35}, {1, 1, 1, 1, 1, 1}},
  };
  for (const auto& step : steps) {
    set->SetUp<NumberRow, int>(step.values);
    ASSERT_EQ(set->PoolSize(), step.pool);
    EXPECT_EQ(set->ActiveElementsCount(), step.values.size());
    // The template only serves as the source for clones and is not one of the rows, so it stays
    // inactive however many values are shown.
    EXPECT_FALSE(set->Template()->GetGameObject()->ActiveSelf());
    std::vector<int> held;
    std::vector<int> inits;
    for (std::size_t i = 0; i < set->PoolSize(); ++i) {
      held.push_back(Row(i)->Value());
      inits.push_back(Row(i)->initCount);
      EXPECT_EQ(Row(i)->GetGameObject()->ActiveSelf(), i < step.values.size()) << i;
    }
    EXPECT_EQ(held, step.poolValues);
    EXPECT_EQ(inits, step.initCounts);
    const std::vector<NumberRow*> active = set->GetActiveElements<NumberRow>();
    ASSERT_EQ(active.size(), step.values.size());
    for (std::size_t i = 0; i < active.size(); ++i) EXPECT_EQ(active[i]->Value(), step.values[i]);
  }
  // Clones follow the template as the container's last children, in value order.
  engine::Transform* container = set->GetTransform();
  // Seven children are the template and six clones. The template is child 0, so pool row i is
  // child i + 1.
  ASSERT_EQ(container->ChildCount(), 7);
  EXPECT_EQ(container->GetChild(1)->GetGameObject(), Row(0)->GetGameObject());
  EXPECT_EQ(container->GetChild(6)->GetGameObject(), Row(5)->GetGameObject());
}

TEST_F(ElementSetTest, AnEmptySequenceHidesEverything) {
  // Two rows are shown first so that the empty sequence has something to hide.
  set->SetUp<NumberRow, int>(std::vector<int>{1, 2});
  set->SetUp<NumberRow, int>(std::vector<int>{});
  EXPECT_EQ(set->ActiveElementsCount(), 0u);
  EXPECT_TRUE(set->GetActiveElements<NumberRow>().empty());
  EXPECT_FALSE(set->Template()->GetGameObject()->ActiveSelf());
  EXPECT_EQ(set->PoolSize(), 2u);
}

TEST_F(ElementSetTest, RepeatedLayOutsKeepOneSubscriptionPerHandlerKey) {
  std::vector<std::string> taps;
  const auto onClick = [&taps](ElementFor<int>& row) { taps.push_back("handler " + std::to_string(row.Value())); };
  set->SetUp<NumberRow, int>(std::vector<int>{1, 2, 3}, &taps, onClick);
  // The address of taps is the handler key, and it is the same in both lay-outs. If the second
  // call added another subscription, one click would log the handler line twice.
  set->SetUp<NumberRow, int>(std::vector<int>{4, 5}, &taps, onClick);
  // The row's own reaction writes to the same vector as the handler, so the checks also fix their
  // order: the row first, then the handler.
  for (std::size_t i = 0; i < set->PoolSize(); ++i) Row(i)->tapLog = &taps;

  Click(Row(1));
  EXPECT_EQ(taps, (std::vector<std::string>{"clicked", "handler 5"}));
  // A hidden row kept its one subscription too.
  taps.clear();
  // Row 2 was bound to 3 by the first lay-out and hidden by the second, which had only two values.
  Click(Row(2));
  EXPECT_EQ(taps, (std::vector<std::string>{"clicked", "handler 3"}));

  taps.clear();
  // Turning interaction off silences both the row's own reaction and the handler.
  Row(0)->SetInteractable(false);
  Click(Row(0));
  EXPECT_TRUE(taps.empty());
}

TEST_F(ElementSetTest, ATapOnTheScreenReachesTheClonedRow) {
  // Added to the template before the lay-out, because the row is cloned from it and needs a
  // graphic for the tap to hit.
  set->Template()->GetGameObject()->AddComponent<engine::Image>();
  std::vector<int> tapped;
  set->SetUp<NumberRow, int>(std::vector<int>{42}, &tapped,
                             [&tapped](ElementFor<int>& row) { tapped.push_back(row.Value()); });
  ASSERT_TRUE(Tap("Canvas/List/Row(Clone)"));
  EXPECT_EQ(tapped, (std::vector<int>{42}));
}

TEST_F(ElementSetTest, ATemplateWithoutTheRowClassLeavesThePreviousRows) {
  set->SetUp<NumberRow, int>(std::vector<int>{1, 2});
  // Dropping earlier entries ties the message below to the lay-out that follows.
  Logs().Clear();
  set->SetUp<OtherRow, int>(std::vector<int>{7, 8, 9});
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error,
                              "Cannot init ElementSet <b>List</b> for type <b>OtherRow</b>!  <b>Row</b> does not have "
                              "this component attached!"));
  EXPECT_EQ(set->ActiveElementsCount(), 2u);
  EXPECT_EQ(Row(1)->Value(), 2);

  // A missing template is also logged, and the rows stay untouched: row 0 still holds 1 and does
  // not take the 3.
  set->SetTemplate(nullptr);
  set->SetUp<NumberRow, int>(std::vector<int>{3});
  EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, "Cannot init ElementSet <b>List</b>, element source is null!"));
  EXPECT_EQ(Row(0)->Value(), 1);
}

TEST_F(ElementSetTest, AFailingInitMethodLeavesTheRowsBeforeItShown) {
  // With this form the caller's function does the binding, so it has to call SetUp on the row
  // itself.
  const std::function<void(const int&, NumberRow&)> failOnThird = [](const int& value, NumberRow& row) {
    if (value == 3) throw std::runtime_error("bad value");
    row.SetUp(value);
  };
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // arguments. The exception leaves the lay-out unchanged in type, and the value 4 is never
  // reached.
  EXPECT_THROW((set->SetUp<NumberRow, int>(std::vector<int>{1, 2, 3, 4}, failOnThird)), std::runtime_error);
  EXPECT_EQ(set->ActiveElementsCount(), 3u);  // the third row was shown before its binding failed
  EXPECT_EQ(Row(1)->Value(), 2);
}
}  // namespace
