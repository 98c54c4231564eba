/*
 * Checks which object a screen point hits and which events a press, release or drag there
 * delivers. Image targets carry a Recorder that appends to one shared list, so a test can compare
 * the exact order of events across several objects. Some tests ask the raycaster directly; others
 * inject taps, mouse input or touches and let Step dispatch them. On top of this come the effects
 * of masks, canvas groups, buttons and scroll views on the same input, and finally the lookup of
 * links in a text label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Mask.h"
#include "engine/canvas/PointerEventData.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRaycaster.h"
#include "engine/input/InputSystem.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

// Shared by the recorders of a test, so entries from different objects keep their relative order.
// It outlives the fixture, hence the clearing in the fixture's constructor and again before a
// later phase of a test.
std::vector<std::string> events;

/// Writes every pointer event it receives as "<object>:<event>".
class Recorder final : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler,
                       public IPointerExitHandler {
  ENGINE_TYPE(Recorder)
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }

 private:
  void Note(const char* what) { events.push_back(GetGameObject()->Name() + ":" + what); }
};

class PointerEventTest : public testing_support::CanvasFixture {
 protected:
  // The test framework builds a new fixture for each test, so this removes what the previous test
  // recorded.
  PointerEventTest() { events.clear(); }

  /// A 200 x 200 image at the canvas centre that records its events.
  GameObject* Target(const std::string& name, GameObject* parent, Vector2 position = {0, 0}) {
    GameObject* node = MakeNode(name, parent, {200, 200}, position);
    node->AddComponent<Image>();
    node->AddComponent<Recorder>();
    return node;
  }
  // Gives a name instead of a pointer, so a failed check prints something readable. A miss becomes
  // "none", because the raycast returns null there.
  static std::string Hit(Vector2 point) {
    GameObject* hit = UiRaycaster::Raycast(point);
    return hit ? hit->Name() : "none";
  }
  static constexpr Vector2 centre{540, 960};
};

TEST_F(PointerEventTest, LaterSiblingsAndHigherCanvasesAreHitFirst) {
  GameObject* canvas = MakeCanvas();
  Target("Back", canvas);
  Target("Front", canvas, {150, 0});  // overlaps Back's right half
  // Back covers x 440 to 640 and Front 590 to 790. The point at 450 lies in Back alone, while 630
  // lies in both and so shows which one is on top.
  EXPECT_EQ(Hit(centre + Vector2(-90, 0)), "Back");
  EXPECT_EQ(Hit(centre + Vector2(90, 0)), "Front");
  RectOf("Canvas/Back")->SetAsLastSibling();
  EXPECT_EQ(Hit(centre + Vector2(90, 0)), "Back");

  // A child draws over its parent; a canvas with a higher sorting order over both, whatever its creation order.
  Target("Child", Find("Canvas/Back"), {-50, 0});
  // Child is centred 50 to the left of Back and covers 390 to 590, so the point at 450 lies in
  // both.
  EXPECT_EQ(Hit(centre + Vector2(-90, 0)), "Child");
  GameObject* popup = MakeCanvas("Popup", 5);
  Target("Dialog", popup);
  EXPECT_EQ(Hit(centre), "Dialog");
  popup->GetComponent<Canvas>()->SetSortingOrder(-1);
  // Dialog covers this point as well, but order -1 puts its canvas below the first one.
  EXPECT_EQ(Hit(centre + Vector2(-90, 0)), "Child");
  popup->GetComponent<Canvas>()->SetEnabled(false);
  // The order is raised to the highest value on purpose: if the disabled canvas still took part,
  // Dialog would win here.
  popup->GetComponent<Canvas>()->SetSortingOrder(10);
  EXPECT_EQ(Hit(centre), "Child");  // a disabled canvas takes no hits
  // The point is inside the canvas but on no graphic, so a canvas alone is not a target.
  EXPECT_EQ(Hit({5, 5}), "none");
}

TEST_F(PointerEventTest, InactiveNonTargetAndMaskedGraphicsAreSkipped) {
  GameObject* canvas = MakeCanvas();
  Target("Under", canvas);
  GameObject* over = Target("Over", canvas);
  // Over has the same rectangle as Under and lies on top. Each condition is undone before the next
  // is tried, so a hit on Under can be put down to that one condition.
  over->GetComponent<Image>()->SetRaycastTarget(false);
  EXPECT_EQ(Hit(centre), "Under");
  over->GetComponent<Image>()->SetRaycastTarget(true);
  over->GetComponent<Image>()->SetEnabled(false);
  EXPECT_EQ(Hit(centre), "Under");
  over->GetComponent<Image>()->SetEnabled(true);
  over->SetActive(false);
  EXPECT_EQ(Hit(centre), "Under");

  // A mask clips its children's hits to its own rectangle.
  GameObject* viewport = MakeNode("Viewport", canvas, {100, 100});
  viewport->AddComponent<Mask>();
  Target("Content", viewport);
  EXPECT_EQ(Hit(centre), "Content");
  // The viewport covers x 490 to 590. The point at 620 is inside Content's own 440 to 640 but
  // outside the mask, so the hit falls through to Under.
  EXPECT_EQ(Hit(centre + Vector2(80, 0)), "Under");
}

TEST_F(PointerEventTest, CanvasGroupsBlockOrPassTapsThroughTheSubtree) {
  GameObject* canvas = MakeCanvas();
  GameObject* below = Target("Below", canvas);
  GameObject* panel = MakeNode("Panel", canvas, {400, 400});
  GameObject* play = Target("Play", panel);
  auto* button = play->AddComponent<Button>();
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  auto* group = panel->AddComponent<CanvasGroup>();

  ASSERT_TRUE(Tap("Canvas/Panel/Play"));
  EXPECT_EQ(clicks, 1);

  // Hidden as the panels hide: transparent, not interactable, not blocking. Taps reach what lies below.
  group->SetAlpha(0);
  group->SetInteractable(false);
  group->SetBlocksRaycasts(false);
  events.clear();
  // The tap is aimed at Play's place on screen, not at the object. Below has the same centre, so
  // it receives the tap once the panel lets rays through.
  ASSERT_TRUE(Tap("Canvas/Panel/Play"));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"Below:enter", "Below:down", "Below:up", "Below:click", "Below:exit"}));

  // Not interactable but blocking: the tap lands on the panel and the button ignores it.
  group->SetBlocksRaycasts(true);
  events.clear();
  ASSERT_TRUE(Tap("Canvas/Panel/Play"));
  EXPECT_EQ(clicks, 1);
  // The button has no group of its own here: the state comes from the group on its parent.
  EXPECT_FALSE(button->IsInteractable());
  EXPECT_TRUE(std::find(events.begin(), events.end(), "Below:click") == events.end());

  // A nested group that ignores its parents is interactable again; a disabled group has no effect.
  auto* inner = play->AddComponent<CanvasGroup>();
  inner->SetIgnoreParentGroups(true);
  EXPECT_TRUE(button->IsInteractable());
  inner->SetIgnoreParentGroups(false);
  // The inner group follows its parents again before this line, so the disabled outer group is
  // what makes the button interactable. The outer alpha of 0 stops counting too, which leaves 1.
  group->SetEnabled(false);
  EXPECT_TRUE(button->IsInteractable());
  EXPECT_EQ(CanvasGroup::StateOf(*play).alpha, 1.0f);
  (void)below;
}

TEST_F(PointerEventTest, AlphaMultipliesDownTheTree) {
  GameObject* canvas = MakeCanvas();
  GameObject* outer = MakeNode("Outer", canvas);
  GameObject* inner = MakeNode("Inner", outer);
  outer->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  // Leaf has no group itself; its alpha is the product of the groups above it, 0.5 * 0.5.
  EXPECT_FLOAT_EQ(CanvasGroup::StateOf(*MakeNode("Leaf", inner)).alpha, 0.25f);
}

TEST_F(PointerEventTest, ClickNeedsReleaseOverThePressedObject) {
  GameObject* canvas = MakeCanvas();
  Target("A", canvas, {-300, 0});
  Target("B", canvas, {300, 0});
  TapAt(centre + Vector2(-300, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));

  // The mouse: pressed over A, released over B. No click; the hovering pointer moves from A to B.
  events.clear();
  Engine().Input().InjectPointerDown(centre + Vector2(-300, 0));
  Step();
  Engine().Input().InjectPointerUp(centre + Vector2(300, 0));
  Step();
  // The mouse gets its press before the hover update, so "down" precedes "enter", unlike in a tap.
  // The release goes to A, the pressed object, although the pointer is over B by then, and the
  // hover moves afterwards.
  EXPECT_EQ(events, (std::vector<std::string>{"A:down", "A:enter", "A:up", "A:exit", "B:enter"}));
  events.clear();
  Engine().Input().InjectPointerDown(centre + Vector2(300, 0));
  Engine().Input().InjectPointerUp(centre + Vector2(300, 0));
  Step();  // pressed and released within one frame
  // The mouse already hovers over B, so there is no second "enter", and it stays there, so there
  // is no "exit". Both halves of the click must be delivered although they arrive in the same
  // frame.
  EXPECT_EQ(events, (std::vector<std::string>{"B:down", "B:up", "B:click"}));
}

TEST_F(PointerEventTest, TouchesEnterAtThePressAndExitAtTheRelease) {
  GameObject* canvas = MakeCanvas();
  Target("A", canvas);
  Engine().Input().InjectTouch(3, centre, TouchPhase::Began);
  Step();
  Engine().Input().InjectTouch(3, centre, TouchPhase::Ended);
  Step();
  // A finger does not hover: it enters just before its press and leaves after its release, even
  // though its position never changed.
  EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST_F(PointerEventTest, DraggingAScrollViewCancelsTheClickOfARowAndMovesTheContent) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = MakeNode("View", canvas, {400, 400});
  view->AddComponent<Image>();
  view->AddComponent<Mask>();
  auto* scroll = view->AddComponent<ScrollRect>();
  GameObject* content = MakeNode("Content", view, {400, 1000});
  auto* contentRect = static_cast<RectTransform*>(content->GetTransform());
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  // With anchors stretched across the view, the size delta adds to the view's width. It must be 0
  // for the content to stay 400 wide; the 400 given at creation would now make it 800.
  contentRect->SetSizeDelta({0, 1000});
  contentRect->SetAnchoredPosition({0, 0});
  scroll->SetContent(contentRect);
  scroll->SetHorizontal(false);
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  GameObject* row = Target("Row", content, {0, -100});
  // Changing the anchors keeps the anchored position, so -100 now counts from the content's top
  // edge. The 200-high row then fills the first 200 units.
  static_cast<RectTransform*>(row->GetTransform())->SetAnchors({0.5f, 1}, {0.5f, 1});
  int clicks = 0;
  row->AddComponent<Button>()->OnClick().AddListener([&] { ++clicks; });
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);

  const Vector2 start = ScreenRect("Canvas/View/Content/Row").Center();
  Drag(start, start + Vector2(30, 250));
  EXPECT_EQ(clicks, 0);
  // Content anchored and pivoted at its top has y equal to the distance scrolled. The full 250 of
  // the drag counts, with nothing taken off for the drag threshold.
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 250, 1e-3f);
  EXPECT_EQ(contentRect->AnchoredPosition().x, 0);  // horizontal scrolling is off
  // The scrollable range is 1000 - 400 = 600. The normalized position is 1 at the top and 0 at the
  // bottom, so 250 scrolled gives about 0.583.
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 250.0f / 600.0f, 1e-4f);

  // Clamped: the content never leaves the view uncovered.
  Drag(start, start + Vector2(0, 2000));
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 600, 1e-3f);
  // Row has been scrolled out of the view, so this drag begins on the view's own image. Dragging
  // works from there as well, and downwards it stops at 0.
  Drag(start, start - Vector2(0, 2000));
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 0, 1e-3f);

  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(contentRect->AnchoredPosition().y, 600, 1e-3f);

  // A short wobble below the drag threshold is still a click.
  scroll->SetVerticalNormalizedPosition(1);
  const Vector2 rowCentre = ScreenRect("Canvas/View/Content/Row").Center();
  Drag(rowCentre, rowCentre + Vector2(0, 5), 2);
  // The count is still 0 after the long drags, so 1 means that this short movement alone produced
  // a click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(PointerEventTest, LinksUnderThePointerAreFoundInRichText) {
  GameObject* canvas = MakeCanvas();
  GameObject* label = MakeNode("Label", canvas, {400, 40});
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(20);  // 10 wide per character
  text->SetText("Read <link=\"policy\">the policy</link> and <link=\"terms\">terms</link>");
  const Rect r = ScreenRect("Canvas/Label");
  const float y = r.YMax() - 10;
  EXPECT_EQ(text->LinkAt({r.x + 2, y}), std::nullopt);            // "R"
  // The position counts visible characters, not markup: 55 / 10 falls in character 5, the first
  // one after "Read ".
  EXPECT_EQ(text->LinkAt({r.x + 55, y}).value_or(""), "policy");  // "t" of "the"
  // 200 is exactly the left edge of character 20, and that edge belongs to the character starting
  // there.
  EXPECT_EQ(text->LinkAt({r.x + 200, y}).value_or(""), "terms");  // "Read the policy and " is 20 wide
  EXPECT_EQ(text->LinkAt({r.x + 55, r.y + 2}), std::nullopt);     // below the line
  EXPECT_EQ(text->ParsedText(), "Read the policy and terms");
}

}  // namespace
}  // namespace engine
