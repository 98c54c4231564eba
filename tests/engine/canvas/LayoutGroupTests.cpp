/*
 * Drives the vertical, horizontal and grid layout groups with real objects and checks where their
 * children end up on screen. A test builds a container under a canvas, adds a group and children,
 * then calls Step, because a change to a group or child shows in the positions after a layout
 * phase has run. Results are read back as screen rectangles, mostly turned into distances from the
 * container's top-left corner, so expected values read as sums of padding, sizes and gaps. The
 * last test covers the dirty flag that lets an unchanged layout be left alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/HorizontalLayoutGroup.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

class LayoutGroupTest : public testing_support::CanvasFixture {
 protected:
  // A container whose top-left corner is at screen (340, 1260): 400 x 600 around the canvas centre (540, 960).
  GameObject* Container() {
    GameObject* canvas = MakeCanvas();
    return MakeNode("List", canvas, {400, 600});
  }
  // Screen y grows upwards, so the second component is flipped to grow downwards like the layout
  // itself. The constants 340 and 1260 hold just while the container keeps its 400 x 600 size, its
  // place and a scale of 1; tests that change one of these compare rectangles directly.
  Vector2 TopLeft(std::string_view path) {
    const Rect r = ScreenRect(path);
    return {r.XMin() - 340, 1260 - r.YMax()};  // distances from the container's top-left corner
  }
};

TEST_F(LayoutGroupTest, VerticalStacksActiveChildrenWithPaddingAndSpacing) {
  GameObject* list = Container();
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  // The padding order is left, right, top, bottom: this is 10 on the left and 20 at the top.
  group->SetPadding({10, 0, 20, 0});
  group->SetSpacing(5);
  MakeNode("A", list, {200, 100});
  MakeNode("B", list, {200, 50})->SetActive(false);
  MakeNode("C", list, {150, 80});

  Step();  // laid out in the frame's layout phase
  EXPECT_EQ(TopLeft("Canvas/List/A"), Vector2(10, 20));
  // 20 padding + 100 for A + one gap of 5 = 125. B adds neither its 50 nor a second gap.
  EXPECT_EQ(TopLeft("Canvas/List/C"), Vector2(10, 125));  // the inactive B takes no space
  EXPECT_EQ(ScreenRect("Canvas/List/C").Size(), Vector2(150, 80));

  Find("Canvas/List/B")->SetActive(true);
  EXPECT_EQ(1260 - RectOf("Canvas/List/C")->WorldRect().YMax(), 125);  // not before the next layout phase
  Step();
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(10, 125));
  // B now takes 125 to 175, and one more gap of 5 puts C at 180.
  EXPECT_EQ(TopLeft("Canvas/List/C"), Vector2(10, 180));

  // Stacking follows sibling order, not creation order: B starts at 20, and A follows at 20 + 50 +
  // 5 = 75.
  RectOf("Canvas/List/B")->SetAsFirstSibling();
  Step();
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(10, 20));
  EXPECT_EQ(TopLeft("Canvas/List/A"), Vector2(10, 75));
}

TEST_F(LayoutGroupTest, AlignmentPlacesTheBlockAndEachChildAcross) {
  GameObject* list = Container();
  auto* group = list->AddComponent<HorizontalLayoutGroup>();
  group->SetChildAlignment(TextAnchor::MiddleCenter);
  group->SetSpacing(10);
  MakeNode("A", list, {50, 100});
  MakeNode("B", list, {70, 40});
  Step();
  // 130 wide in 400: starts at 135; each child is centred vertically in 600.
  EXPECT_EQ(TopLeft("Canvas/List/A"), Vector2(135, 250));
  // 135 + 50 for A + 10 gap = 195 across, and (600 - 40) / 2 = 280 down.
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(195, 280));

  group->SetChildAlignment(TextAnchor::LowerRight);
  Step();
  // The 130-wide block now ends at the right edge, so it starts at 270 and B at 270 + 50 + 10 =
  // 330. B's own height sets its top: 600 - 40 = 560.
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(330, 560));
}

TEST_F(LayoutGroupTest, SeasonBarPartsFromTheirPaddingAndGaps) {
  // Five parts on a 100-wide bar: parts 17.5 wide, gaps 3, left padding 0 (0.25 truncated).
  GameObject* canvas = MakeCanvas();
  GameObject* bar = MakeNode("Bar", canvas, {100, 20});
  auto* group = bar->AddComponent<HorizontalLayoutGroup>();
  group->SetSpacing(3);
  group->SetPadding({0, 0, 0, 0});
  // The parts and four gaps take 5 * 17.5 + 4 * 3 = 99.5 of the 100. The spare 0.5 must not shift
  // the first part, so part i starts at i * (17.5 + 3).
  for (int i = 0; i < 5; ++i) MakeNode("Part" + std::to_string(i), bar, {17.5f, 20});
  Step();
  const float left = ScreenRect("Canvas/Bar").XMin();
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(ScreenRect("Canvas/Bar/Part" + std::to_string(i)).XMin() - left, 20.5f * static_cast<float>(i), 1e-3f);
  }
}

TEST_F(LayoutGroupTest, ControlledAndExpandedChildrenShareTheSpace) {
  GameObject* list = Container();
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  group->SetPadding({10, 30, 0, 0});
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(true);
  MakeNode("A", list, {50, 100});
  MakeNode("B", list, {50, 300});
  Step();
  // Width: the inner 360. Height: 200 spare shared equally on top of the own heights.
  EXPECT_EQ(ScreenRect("Canvas/List/A").Size(), Vector2(360, 200));
  // A and B together want 400 of the 600, so each gains 100: A becomes 200 high and B 400. The
  // width is 400 - 10 - 30 = 360, whatever the children's own 50.
  EXPECT_EQ(ScreenRect("Canvas/List/B").Size(), Vector2(360, 400));
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(10, 200));
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheStartCorner) {
  GameObject* list = Container();
  auto* grid = list->AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 10});
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(3);
  // The cells' own 10 x 10 size is replaced by the group's cell size. With gaps the pitch is 110
  // across and 60 down, so Cell3 opens the second row at (0, 60).
  for (int i = 0; i < 5; ++i) MakeNode("Cell" + std::to_string(i), list, {10, 10});
  Step();
  EXPECT_EQ(TopLeft("Canvas/List/Cell0"), Vector2(0, 0));
  EXPECT_EQ(TopLeft("Canvas/List/Cell2"), Vector2(220, 0));
  EXPECT_EQ(TopLeft("Canvas/List/Cell3"), Vector2(0, 60));
  EXPECT_EQ(ScreenRect("Canvas/List/Cell4").Size(), Vector2(100, 50));

  grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  Step();
  // The start corner reverses the filling order inside the block of columns and does not push the
  // block to the right. Three columns are 320 wide, so the first cell sits at 220, not at 300.
  EXPECT_EQ(TopLeft("Canvas/List/Cell0"), Vector2(220, 0));

  grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);  // 400 holds three 110-pitch columns
  grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
  // Four columns need 4 * 100 + 3 * 10 = 430, which fits in 450, so Cell3 moves up into the first
  // row at 3 * 110 = 330. Widening also moves the list's left edge to 315, which is why the check
  // below subtracts the list's own x.
  RectOf("Canvas/List")->SetSizeDelta({450, 600});
  Step();
  EXPECT_EQ(ScreenRect("Canvas/List/Cell3").x - ScreenRect("Canvas/List").x, 330);
}

TEST_F(LayoutGroupTest, ADisabledGroupLeavesItsChildrenAlone) {
  GameObject* list = Container();
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  MakeNode("A", list, {100, 100});
  GameObject* b = MakeNode("B", list, {100, 100});
  Step();
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(0, 100));

  // The group must be off before B is moved, otherwise the next layout phase would put B back at
  // its slot, as it does once the group is enabled again.
  group->SetEnabled(false);
  static_cast<RectTransform*>(b->GetTransform())->SetAnchoredPosition({123, -456});
  Step();
  EXPECT_EQ(RectOf("Canvas/List/B")->AnchoredPosition(), Vector2(123, -456));

  group->SetEnabled(true);
  Step();
  EXPECT_EQ(TopLeft("Canvas/List/B"), Vector2(0, 100));
}

TEST_F(LayoutGroupTest, TheLayoutPhaseWorksOnlyAfterAChangeAndSeesEveryKindOfChange) {
  GameObject* list = Container();
  auto* group = list->AddComponent<VerticalLayoutGroup>();
  MakeNode("A", list, {100, 100});
  GameObject* b = MakeNode("B", list, {100, 50});
  MakeNode("C", list, {100, 80});
  Step(2);  // the second pass finds what the first one placed in place
  EXPECT_FALSE(CanvasSystem::Current().LayoutDirty()) << "nothing changed: the next layout phase does nothing";
  EXPECT_EQ(TopLeft("Canvas/List/C").y, 150);

  const struct {
    const char* change;
    std::function<void()> make;
    float top;  // of C, from the container's top
  } cases[] = {
      {"padding",
       [&] {
         group->SetPadding({0, 0, 10, 0});
       },
       160},
      {"spacing", [&] { group->SetSpacing(5); }, 170},
      {"a child's size",
       [&] {
         RectOf("Canvas/List/B")->SetSizeDelta({100, 60});
       },
       180},
      {"a child made inactive", [&] { b->SetActive(false); }, 115},
      {"a child destroyed", [&] { Object::Destroy(Find("Canvas/List/A")); }, 10},
  };
  // The changes add up, so the order of the cases matters. C's top goes 10 + 150 = 160, then 170
  // with two gaps of 5, 180 with B 10 taller, 10 + 100 + 5 = 115 without B, and 10 once A is gone
  // too.
  for (const auto& c : cases) {
    c.make();
    Step();
    EXPECT_EQ(TopLeft("Canvas/List/C").y, c.top) << c.change;
  }

  // Halving the reference resolution doubles the scale factor, so the 400 x 600 list covers 800 x
  // 1200 screen pixels. No group or child was touched: the new scaler setting alone has to reach
  // the layout.
  Find("Canvas")->GetComponent<CanvasScaler>()->SetReferenceResolution({540, 960});
  Step();
  EXPECT_EQ(ScreenRect("Canvas/List").Size(), Vector2(800, 1200)) << "the scaler's settings";
}

}  // namespace
}  // namespace engine
