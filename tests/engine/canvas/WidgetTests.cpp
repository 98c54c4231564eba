/*
 * Drives canvas widgets through simulated taps, key presses and direct calls, then checks the
 * events they raise and the state they are left in. WidgetTest builds a canvas for each test, and
 * InputFieldTest adds a text field, its label and a second button to tap. Button listeners report
 * by appending to the shared calls vector, so the order of its entries is the order in which they
 * ran. Calls such as Destroy and injected keys need a Step before their effect can be checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/Toggle.h"
#include "engine/canvas/Utf16.h"
#include "engine/input/InputSystem.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

// Shared by the script and the listener lambdas of all tests in the process, so the fixture clears
// it before each test.
std::vector<std::string> calls;

/// A screen script whose methods templates bind by name.
class MenuScript final : public Behaviour {
  ENGINE_TYPE(MenuScript)
  void NoAdsBuy() { calls.push_back("NoAdsBuy"); }
  // Throws so that a test can show one failing listener does not stop those after it.
  void Fail() { throw std::runtime_error("broken handler"); }
  const InvokeTable& Invokables() const override {
    // Built once on first use and shared by all instances; it maps the names stored in persistent
    // calls to member functions.
    static const InvokeTable table =
        InvokeTable::Of<MenuScript>({{"NoAdsBuy", &MenuScript::NoAdsBuy}, {"Fail", &MenuScript::Fail}});
    return table;
  }
};

class WidgetTest : public testing_support::CanvasFixture {
 protected:
  WidgetTest() {
    calls.clear();
    canvas = MakeCanvas();
  }
  Button* MakeButton(const std::string& name) {
    GameObject* node = MakeNode(name, canvas, {300, 120});
    node->AddComponent<Image>();
    return node->AddComponent<Button>();
  }
  GameObject* canvas;
};

TEST_F(WidgetTest, PersistentListenersRunFirstAndSurviveRemoveAllListeners) {
  Button* button = MakeButton("NoAds");
  auto* script = canvas->AddComponent<MenuScript>();
  button->OnClick().AddListener([] { calls.push_back("code"); });
  // The persistent call is added second yet is expected to run first. Its empty second field names
  // no component class, and the method is still found on the canvas object.
  button->OnClick().AddPersistentCall({script->GetGameObject(), "", "NoAdsBuy"});

  ASSERT_TRUE(Tap("Canvas/NoAds"));
  EXPECT_EQ(calls, (std::vector<std::string>{"NoAdsBuy", "code"}));

  calls.clear();
  button->OnClick().RemoveAllListeners();
  button->OnClick().AddListener([] { calls.push_back("replacement"); });
  ASSERT_TRUE(Tap("Canvas/NoAds"));
  EXPECT_EQ(calls, (std::vector<std::string>{"NoAdsBuy", "replacement"}));
  // The two kinds are counted apart: ListenerCount sees the replacement lambda only, while the
  // persistent call stays in its own list.
  EXPECT_EQ(button->OnClick().ListenerCount(), 1u);
  EXPECT_EQ(button->OnClick().PersistentCalls().size(), 1u);
}

TEST_F(WidgetTest, KeyedListenersAreRemovedByKey) {
  Button* button = MakeButton("Play");
  // Only the address matters here: it is the key that ties the listener to its owner for removal.
  int owner = 0;
  button->OnClick().AddListener(&owner, [] { calls.push_back("keyed"); });
  button->OnClick().AddListener([] { calls.push_back("other"); });
  EXPECT_TRUE(button->OnClick().RemoveListener(&owner));
  button->Press();
  EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
}

TEST_F(WidgetTest, BrokenOrMissingBindingsAreLoggedAndTheRestStillRun) {
  Button* button = MakeButton("Rate");
  auto* script = canvas->AddComponent<MenuScript>();
  GameObject* popup = MakeNode("Popup", canvas);
  button->OnClick().AddPersistentCall({script->GetGameObject(), "MenuScript", "Missing"});
  button->OnClick().AddPersistentCall({script->GetGameObject(), "", "Fail"});
  // The fourth field is the argument handed to SetActive. The target is the GameObject itself
  // rather than a component, and the popup must end up inactive although the two calls before this
  // one fail.
  button->OnClick().AddPersistentCall({popup, "", "SetActive", false});
  button->OnClick().AddListener([] { calls.push_back("code"); });

  button->Press();
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Listener 'Missing' not found on 'Canvas' (MenuScript)"));
  EXPECT_TRUE(Logs().Contains("broken handler"));
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"code"}));

  Object::Destroy(popup);
  // Destroy is deferred, so a frame has to pass before the persistent call finds its target gone.
  Step();
  button->Press();
  EXPECT_TRUE(Logs().Contains(LogLevel::Error, "Listener 'SetActive' has no target"));
}

TEST_F(WidgetTest, AButtonThatIsNotInteractableIgnoresTaps) {
  Button* button = MakeButton("Buy");
  int clicks = 0;
  button->OnClick().AddListener([&] { ++clicks; });
  button->SetInteractable(false);
  // Tap must still succeed here, which shows that the zero clicks come from the button's state and
  // not from a tap that missed.
  ASSERT_TRUE(Tap("Canvas/Buy"));
  button->SetInteractable(true);
  // Interactable is set back to true first, so that being disabled is the sole reason the second
  // tap is ignored.
  button->SetEnabled(false);
  ASSERT_TRUE(Tap("Canvas/Buy"));
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  ASSERT_TRUE(Tap("Canvas/Buy"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndSetsSilently) {
  GameObject* node = MakeNode("Agree", canvas, {80, 80});
  node->AddComponent<Image>();
  auto* toggle = node->AddComponent<Toggle>();
  auto* check = MakeNode("Check", node)->AddComponent<Image>();
  toggle->SetGraphic(check);
  std::vector<bool> values;
  toggle->OnValueChanged().AddListener([&](bool on) { values.push_back(on); });

  // The toggle starts out on, so the first tap turns it off and hides its graphic.
  ASSERT_TRUE(Tap("Canvas/Agree"));
  EXPECT_FALSE(toggle->IsOn());
  EXPECT_FALSE(check->Enabled());
  // Setting the value silently skips the event but still has to bring the check mark back.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check->Enabled());
  toggle->SetIsOn(true);  // unchanged: no event
  ASSERT_TRUE(Tap("Canvas/Agree"));
  // Two taps, each turning the toggle off, give the two false entries. Neither of the setter calls
  // between them adds one.
  EXPECT_EQ(values, (std::vector<bool>{false, false}));
}

class InputFieldTest : public WidgetTest {
 protected:
  InputFieldTest() {
    // The offset of 300 keeps the field clear of the Elsewhere button, so each can be tapped on
    // its own.
    GameObject* node = MakeNode("Name", canvas, {400, 80}, {0, 300});
    node->AddComponent<Image>();
    field = node->AddComponent<InputField>();
    label = MakeNode("Label", node, {380, 60})->AddComponent<Text>();
    field->SetTextComponent(label);
    field->OnEndEdit().AddListener([this](const std::string& text) { ended.push_back(text); });
    MakeButton("Elsewhere");
  }
  InputField* field;
  Text* label;
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, CharacterLimitCountsUtf16UnitsForTypedAndAssignedText) {
  const std::string smile = "\xF0\x9F\x98\x80";  // two UTF-16 units
  field->SetCharacterLimit(5);
  // Eight units are assigned, six for the word and two for the emoji, and the first five are kept.
  field->SetText("Player" + smile);
  EXPECT_EQ(field->GetText(), "Playe");
  EXPECT_EQ(label->GetText(), "Playe");

  field->SetText("Ana");
  ASSERT_TRUE(Tap("Canvas/Name"));
  ASSERT_TRUE(field->IsFocused());
  EXPECT_TRUE(field->InsertText(smile + smile));  // the second pair does not fit whole
  EXPECT_EQ(field->GetText(), "Ana" + smile);
  EXPECT_EQ(Utf16::Length(field->GetText()), 5u);
  // The result tells whether the field took the input while being edited, not whether the text
  // grew: it is true here although the field is full.
  EXPECT_TRUE(field->InsertText("x"));
  EXPECT_EQ(field->GetText(), "Ana" + smile);
  // Backspace removes the whole surrogate pair, which leaves Ana at three units. The é and the
  // exclamation mark add one unit each and bring the text to exactly five.
  EXPECT_TRUE(field->Backspace());
  EXPECT_TRUE(field->InsertText("\xC3\xA9!"));  // é fits, "!" does not
  EXPECT_EQ(field->GetText(), "Ana\xC3\xA9!");

  field->SetCharacterLimit(0);  // no limit
  EXPECT_TRUE(field->InsertText("0123456789"));
  EXPECT_EQ(field->GetText(), "Ana\xC3\xA9!0123456789");
  // Lowering the limit keeps the text; it applies to what comes next.
  field->SetCharacterLimit(3);
  EXPECT_EQ(field->GetText(), "Ana\xC3\xA9!0123456789");
  // The text is 15 units long against a limit of 3, so there is no room for the new character and
  // nothing already there is cut.
  EXPECT_TRUE(field->InsertText("z"));
  EXPECT_EQ(field->GetText(), "Ana\xC3\xA9!0123456789");
}

TEST_F(InputFieldTest, EditingEndsOnATapElsewhereReturnOrDisable) {
  EXPECT_FALSE(field->InsertText("ignored"));  // not being edited
  ASSERT_TRUE(Tap("Canvas/Name"));
  field->InsertText("Bob");
  ASSERT_TRUE(Tap("Canvas/Elsewhere"));
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Bob"}));

  ASSERT_TRUE(Tap("Canvas/Name"));
  EXPECT_EQ(CanvasSystem::Current().Events().SelectedGameObject(), field->GetGameObject());
  Engine().Input().InjectKeyDown(KeyCode::Return);
  Step();
  // Ending an edit raises the event even when the text did not change, hence Bob a second time.
  EXPECT_EQ(ended, (std::vector<std::string>{"Bob", "Bob"}));

  ASSERT_TRUE(Tap("Canvas/Name"));
  field->InsertText("by\nignored");  // a typed line break submits
  EXPECT_EQ(ended.back(), "Bobby");

  ASSERT_TRUE(Tap("Canvas/Name"));
  // Deactivation ends the edit at once, with no Step needed, and adds the fourth entry.
  field->GetGameObject()->SetActive(false);
  EXPECT_EQ(ended.size(), 4u);
  EXPECT_FALSE(field->IsFocused());
}

TEST_F(WidgetTest, NativeSizeAndHorizontalFill) {
  GameObject* node = MakeNode("Bar", canvas, {10, 10});
  auto* image = node->AddComponent<Image>();
  image->SetSprite(
      std::make_shared<Sprite>("ProgressBarPart", nullptr, Rect(0, 0, 64, 32), Vector2(0.5f, 0.5f), 200.0f));
  auto* rect = RectOf("Canvas/Bar");
  // Stretched anchors are set first so that the test can see SetNativeSize collapse them to a
  // point; otherwise the size delta would be relative to the parent's width.
  rect->SetAnchors({0, 0}, {1, 0});
  image->SetNativeSize();
  EXPECT_EQ(rect->AnchorMax(), rect->AnchorMin());
  EXPECT_EQ(rect->SizeDelta(), Vector2(32, 16));  // 200 pixels per unit against the canvas's 100

  image->SetType(Image::Type::Filled);
  image->SetFillAmount(0.25f);
  // A quarter of the 32 width is 8. Filling from the start covers x -16 to -8, and filling from
  // the end covers 8 to 16.
  EXPECT_EQ(image->DrawnRect(), Rect(-16, -8, 8, 16));
  image->SetFillOrigin(Image::FillOrigin::End);
  EXPECT_EQ(image->DrawnRect(), Rect(8, -8, 8, 16));
  // Amounts above 1 are clamped to 1.
  image->SetFillAmount(3);
  EXPECT_EQ(image->FillAmount(), 1.0f);
}

}  // namespace
}  // namespace engine
