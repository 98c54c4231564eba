/*
 * Checks how canvases are ordered, sized and hit by pointers, and how text is measured, wrapped
 * and shrunk. Each test builds a small scene through the fixture, changes one property at a time
 * and reads the result back. Several of them do so without running a frame, so those values have
 * to be current as soon as they are asked for. Expected text sizes follow from a shaper that gives
 * every character the same width, so they can be worked out by hand. The screen and the canvas
 * system belong to the running engine, and one test restarts it to show that both start anew.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasScaler.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/FixedAdvanceShaper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/UiRaycaster.h"
#include "engine/canvas/WorldText.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

class CanvasTest : public testing_support::CanvasFixture {
 protected:
  // Gives the name of the object a pointer at this point would reach, or "none", so that failures
  // read well.
  static std::string Hit(Vector2 point) {
    GameObject* hit = UiRaycaster::Raycast(point);
    return hit ? hit->Name() : "none";
  }
};

TEST_F(CanvasTest, NestedCanvasesDrawWithTheirRootUnlessTheyOverrideSorting) {
  GameObject* root = MakeCanvas("Root", 0);
  GameObject* nested = MakeNode("Nested", root, {300, 300});
  auto* nestedCanvas = nested->AddComponent<Canvas>();
  MakeNode("Inner", nested, {300, 300})->AddComponent<Image>();
  GameObject* sibling = MakeNode("After", root, {300, 300});
  sibling->AddComponent<Image>();
  const Vector2 centre{540, 960};

  EXPECT_FALSE(nestedCanvas->IsRootCanvas());
  EXPECT_EQ(nestedCanvas->RootCanvas(), root->GetComponent<Canvas>());
  EXPECT_EQ(Hit(centre), "After");  // part of the root's drawing: hierarchy order
  // The nested canvas has no entry of its own while it draws with its root.
  EXPECT_EQ(CanvasSystem::Current().DrawOrder().size(), 1u);

  nestedCanvas->SetOverrideSorting(true);
  nestedCanvas->SetSortingOrder(1);
  EXPECT_EQ(Hit(centre), "Inner");  // now above the whole root canvas
  // The draw order runs from back to front, so the canvas on top comes last.
  EXPECT_EQ(CanvasSystem::Current().DrawOrder().back(), nestedCanvas);

  nestedCanvas->SetSortingOrder(-1);
  // With -1 the nested canvas falls behind the root's 0, so the root's own image covers it.
  EXPECT_EQ(Hit(centre), "After");
  // The nested canvas still overrides sorting at this point, yet that doesn't make it independent
  // of its root.
  root->GetComponent<Canvas>()->SetEnabled(false);  // a disabled root hides its nested canvases too
  EXPECT_EQ(Hit(centre), "none");
  EXPECT_TRUE(CanvasSystem::Current().DrawOrder().empty());
}

TEST_F(CanvasTest, WorldSpaceCanvasesKeepTheirRectAndTakeNoPointers) {
  GameObject* world = MakeCanvas("World");
  auto* canvas = world->GetComponent<Canvas>();
  canvas->SetRenderMode(RenderMode::WorldSpace);
  auto* rect = static_cast<RectTransform*>(world->GetTransform());
  rect->SetSizeDelta({4, 2});
  rect->SetPosition({540, 960, 0});
  // With a scale of 1 the size of 4 x 2 is also the size in pixels. Around (540, 960) that gives a
  // left edge of 540 - 2 = 538 and a bottom edge of 960 - 1 = 959.
  rect->SetLocalScale({1, 1, 1});
  world->AddComponent<Image>();
  Step();
  EXPECT_EQ(rect->SizeDelta(), Vector2(4, 2));  // not resized to the screen
  EXPECT_EQ(canvas->PixelRect(), Rect(538, 959, 4, 2));
  // The image lies right under this point, so the render mode is what keeps the pointer from
  // hitting it.
  EXPECT_EQ(Hit({540, 960}), "none");
}

TEST_F(CanvasTest, ACanvasNeedsARectTransform) {
  // GameObject::Create gives a plain Transform, unlike the fixture's helpers. The canvas reports
  // that in the log and does not throw.
  GameObject* plain = GameObject::Create("Plain");
  plain->AddComponent<Canvas>();
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Canvas on 'Plain' needs a RectTransform"));
  Step();  // and the frame goes on
}

TEST_F(CanvasTest, ScaleFactorRefusesNonsense) {
  auto* canvas = MakeCanvas("Manual")->GetComponent<Canvas>();
  // The scaler would set the factor itself, so it is switched off before the factor is set by
  // hand.
  canvas->GetGameObject()->GetComponent<CanvasScaler>()->SetEnabled(false);
  canvas->SetScaleFactor(2);
  // The canvas covers the screen in its own units: 1080 / 2 = 540 and 1920 / 2 = 960.
  EXPECT_EQ(RectOf("Manual")->SizeDelta(), Vector2(540, 960));
  canvas->SetScaleFactor(0);
  canvas->SetScaleFactor(std::numeric_limits<float>::quiet_NaN());
  // Zero and NaN are both turned down and the last good factor of 2 stays. Either of them would
  // spoil the division that sizes the canvas.
  EXPECT_EQ(canvas->ScaleFactor(), 2);
  EXPECT_TRUE(Logs().Contains(LogLevel::Warning, "scale factor"));
}

TEST_F(CanvasTest, EachEngineStartsWithItsOwnScreenAndSystem) {
  // A size other than the default, so that the check after the restart can tell a fresh screen
  // from one carried over.
  Screen::SetSize(720, 1280);
  // Instance ids, not addresses: the new system may well be allocated where the old one was.
  const engine::InstanceId first = CanvasSystem::Current().GetInstanceID();
  Restart({});
  EXPECT_EQ(Screen::Width(), Screen::defaultWidth);
  EXPECT_NE(CanvasSystem::Current().GetInstanceID(), first);
  EXPECT_EQ(GameObject::Find("CanvasSystem"), CanvasSystem::Current().GetGameObject());
}

TEST_F(CanvasTest, TextLayoutFollowsTheRectAndTheShaper) {
  GameObject* canvas = MakeCanvas();
  auto* text = MakeNode("Label", canvas, {100, 50})->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("aaaa bbbb");
  // Nine characters, the space included, at half of 20 each come to 90. In a width of 60 only the
  // first word fits, so the second goes to a new line.
  EXPECT_EQ(text->Layout().lineCount, 1);  // 90 wide in 100
  RectOf("Canvas/Label")->SetSizeDelta({60, 50});
  EXPECT_EQ(text->Layout().lineCount, 2);
  // The preferred width is that of the unwrapped text, so the narrower rect doesn't change it.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 90);
  CanvasSystem::Current().SetShaper(std::make_unique<FixedAdvanceShaper>(1.0f));
  // The new shaper makes each character as wide as the font size, 9 x 20 = 180. The text didn't
  // change, so a layout kept from the old shaper must not be used again.
  EXPECT_FLOAT_EQ(text->PreferredWidth(), 180);
  text->SetRichTextEnabled(false);
  text->SetText("<b>x</b>");
  // With rich text off the tags are ordinary characters and stay in the shown text.
  EXPECT_EQ(text->ParsedText(), "<b>x</b>");
}

TEST_F(CanvasTest, BestFitShrinksATextUntilItFitsItsRectAndNoFurtherThanItsMinimum) {
  // Each character is half its size wide and a line is its size high.
  GameObject* canvas = MakeCanvas();
  auto* text = MakeNode("Label", canvas, {100, 40})->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("aaaa bbbb cccc dddd eeee");  // three lines at 20: 60 high in 40
  EXPECT_FLOAT_EQ(text->ShownFontSize(), 20) << "off by default";
  EXPECT_EQ(text->Layout().lineCount, 3);

  text->SetBestFit(true);
  text->SetMinFontSize(10);
  struct Case {
    const char* why;
    Vector2 size;
    bool wrap;
    float shown;
  };
  // The text has 24 characters. In 100 x 40 at size 14, three words of 14 characters take 98 and
  // the two lines are 28 high. At 15 they would need 105, which forces a third line and 45 of
  // height. On one line in 150 the limit is 150 / 12 = 12.5, so the whole size 12 is shown.
  const Case cases[] = {
      {"fits as it is", {300, 40}, true, 20},
      {"three words to a line make two lines", {100, 40}, true, 14},
      {"one line of 24 characters in 150", {150, 40}, false, 12},
      {"never below the minimum", {100, 10}, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    RectOf("Canvas/Label")->SetSizeDelta(c.size);
    text->SetWrap(c.wrap);
    EXPECT_FLOAT_EQ(text->ShownFontSize(), c.shown);
    // At the minimum size the text may still overflow: at 10 it needs two lines, 20 high, in a
    // rect of 10. The fit is therefore checked only above it.
    if (c.shown > 10) {
      EXPECT_LE(text->PreferredHeight(), c.size.y);
      // The preferred width ignores wrapping, so it says something about the fit only when the
      // text stays on one line.
      if (!c.wrap) {
        EXPECT_LE(text->PreferredWidth(), c.size.x);
      }
    }
  }
  text->SetBestFit(false);
  // Shrinking never changed the font size that was set, so 20 comes back once best fit is off.
  EXPECT_FLOAT_EQ(text->ShownFontSize(), 20);
}

TEST_F(CanvasTest, WorldTextParsesTheSameMarkup) {
  // No canvas and no RectTransform here: world text works on a plain game object.
  GameObject* racer = GameObject::Create("Racer");
  auto* label = racer->AddComponent<WorldText>();
  label->SetText("<color=#FF0000>Bob</color>");
  EXPECT_EQ(label->Parsed().PlainText(), "Bob");
  // The run at character 0 of the plain text carries the colour, so positions are counted without
  // the tags.
  EXPECT_EQ(*label->Parsed().RunAt(0)->color, Color::red);
}

}  // namespace
}  // namespace engine
