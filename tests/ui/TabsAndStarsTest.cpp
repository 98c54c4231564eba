/*
 * Checks how a star bar fills its stars and how a toolbar selects its tabs, on small node trees
 * built by hand. The fixture's Make methods create a template child, an ElementSet that uses it
 * and the widget on the same object. SetUp on the widget then lays out the elements, and
 * ShownStars or SelectedButtons reads their state back from the active ones. A Make method has to
 * run before its reader, since it stores the set that the reader uses.
 */
#include "ListFixture.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "ui/widgets/StarBar.h"
#include "ui/widgets/StarElement.h"
#include "ui/widgets/Toolbar.h"
#include "ui/widgets/ToolbarButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
using Corvane::Utils::UI::ElementSet;
using Corvane::Utils::UI::ITab;
using Corvane::Utils::UI::StarBar;
using Corvane::Utils::UI::StarElement;
using Corvane::Utils::UI::Toolbar;
using Corvane::Utils::UI::ToolbarButton;

// A tab with a name and no icon. The toolbar receives tabs by address, so a test keeps them alive
// for as long as it uses the toolbar.
class NamedTab final : public ITab {
 public:
  explicit NamedTab(std::string name) : name(std::move(name)) {}
  std::string Name() const override { return name; }
  std::shared_ptr<engine::Sprite> Icon() const override { return nullptr; }

 private:
  std::string name;
};

class TabsAndStarsTest : public ui_tests::ListFixture {
 protected:
  /// A star bar over a set whose template star has a "Filled" child as its filled look.
  StarBar* MakeStarBar() {
    engine::GameObject* canvas = MakeCanvas();
    engine::GameObject* bar = MakeNode("Bar", canvas, {500, 100});
    engine::GameObject* star = MakeNode("Star", bar, {50, 50});
    engine::GameObject* filled = MakeNode("Filled", star, {50, 50});
    // The filled look is the star's only child, which is why ShownStars can find it as child 0.
    star->AddComponent<StarElement>()->SetActiveStar(filled);
    auto* set = bar->AddComponent<ElementSet>();
    set->SetTemplate(star->GetComponent<StarElement>());
    auto* starBar = bar->AddComponent<StarBar>();
    starBar->SetStarsSet(set);
    stars = set;
    return starBar;
  }

  /// A toolbar whose own object holds the set of buttons; the template button has a caption and two looks.
  Toolbar* MakeToolbar() {
    engine::GameObject* canvas = MakeCanvas("Tabs");
    engine::GameObject* bar = MakeNode("Toolbar", canvas, {600, 100});
    engine::GameObject* button = MakeNode("Tab", bar, {200, 100});
    // The order of creation matters: the test reaches the caption, the "On" look and the "Off"
    // look as children 0, 1 and 2.
    auto* caption = MakeNode("Caption", button)->AddComponent<engine::Text>();
    engine::GameObject* on = MakeNode("On", button);
    engine::GameObject* off = MakeNode("Off", button);
    button->AddComponent<ToolbarButton>()->Bind(caption, nullptr, on, off);
    tabs = bar->AddComponent<ElementSet>();
    tabs->SetTemplate(button->GetComponent<ToolbarButton>());
    // Unlike the star bar, the toolbar is not handed its set by a call, so the set is already on
    // the same object when the toolbar is added.
    return bar->AddComponent<Toolbar>();
  }

  // Reads active elements only, so the length of the result is the number of stars laid out and
  // each entry tells whether that star is filled.
  std::vector<bool> ShownStars() const {
    std::vector<bool> filled;
    for (const StarElement* star : stars->GetActiveElements<StarElement>())
      filled.push_back(star->GetTransform()->GetChild(0)->GetGameObject()->ActiveSelf());
    return filled;
  }

  std::vector<bool> SelectedButtons() const {
    std::vector<bool> selected;
    for (const ToolbarButton* button : tabs->GetActiveElements<ToolbarButton>()) selected.push_back(button->Selected());
    return selected;
  }

  // Both stay null until the matching Make method has run, and the readers use them without a
  // check.
  ElementSet* stars = nullptr;
  ElementSet* tabs = nullptr;
};

TEST_F(TabsAndStarsTest, AStarBarFillsTheFirstStars) {
  StarBar* bar = MakeStarBar();
  // A star is filled when its index is below `current`: 2 of 5 fills indexes 0 and 1. Too high a
  // value fills all stars, a negative one fills none, and a total of zero or less lays out no
  // stars.
  const struct {
    int current;
    int total;
    std::vector<bool> shown;
  } cases[] = {
      {2, 5, {true, true, false, false, false}},
      {5, 5, {true, true, true, true, true}},
      {7, 5, {true, true, true, true, true}},
      {0, 3, {false, false, false}},
      {1, 0, {}},
      {1, -2, {}},
      {-1, 2, {false, false}},
  };
  // One bar serves all cases, so the set has to shrink from five stars to three, then to none, and
  // grow to two again. A filled look left over from an earlier case would show up here.
  for (const auto& [current, total, shown] : cases) {
    bar->SetUp({current, total});
    EXPECT_EQ(ShownStars(), shown) << current << "/" << total;
  }
}

TEST_F(TabsAndStarsTest, TappingATabSelectsOnlyItAndPublishesItsIndex) {
  Toolbar* toolbar = MakeToolbar();
  EXPECT_EQ(toolbar->SelectedTab().Value(), -1);
  NamedTab a("Global"), b("Friends"), c("Local");
  std::vector<int> published;
  toolbar->SetUp({&a, &b, &c}, 0);
  EXPECT_EQ(SelectedButtons(), (std::vector<bool>{false, false, false}));  // selection ran before the buttons existed
  // Subscribed after SetUp, so the selection made there is not in the list.
  toolbar->SelectedTab().OnValueChanged().Subscribe([&published](const int& index) { published.push_back(index); });
  toolbar->SetSelected(0);
  EXPECT_EQ(SelectedButtons(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tabs->GetElementAt<ToolbarButton>(1)
                ->GetTransform()
                ->GetChild(0)
                ->GetGameObject()
                ->GetComponent<engine::Text>()
                ->GetText(),
            "Friends");

  engine::PointerEventData tap;
  tabs->GetElementAt<ToolbarButton>(1)->OnPointerClick(tap);
  tabs->GetElementAt<ToolbarButton>(1)->OnPointerClick(tap);
  EXPECT_EQ(SelectedButtons(), (std::vector<bool>{false, true, false}));
  for (const ToolbarButton* button : tabs->GetActiveElements<ToolbarButton>()) {
    EXPECT_EQ(button->GetTransform()->GetChild(1)->GetGameObject()->ActiveSelf(), button->Selected());
    EXPECT_EQ(button->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf(), !button->Selected());
  }
  // The 0 comes from SetSelected and the two 1s from the taps, so choosing the selected tab again
  // is published as well.
  EXPECT_EQ(published, (std::vector<int>{0, 1, 1}));

  // An index beyond the last tab is kept as it is, not clamped to 2; no button matches it, so none
  // is selected.
  toolbar->SetSelected(5);
  EXPECT_EQ(SelectedButtons(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(toolbar->SelectedTab().Value(), 5);

  // A second lay-out keeps one tap handler per button.
  toolbar->SetUp({&a, &b}, 1);
  // Drops whatever the second SetUp published, so that only the tap counts. A handler left from
  // the first lay-out would make the result {0, 0}.
  published.clear();
  tabs->GetElementAt<ToolbarButton>(0)->OnPointerClick(tap);
  EXPECT_EQ(published, (std::vector<int>{0}));
}
}  // namespace
