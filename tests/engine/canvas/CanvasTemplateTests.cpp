/*
 * Loads a pop-up window from JSON on disk, clones it under a canvas and checks that layout, text,
 * images and button calls work in the clone. The fixture writes the asset files to a temporary
 * directory, registers the types and points Resources at that directory, all before a test body
 * runs. From there a test goes from Resources::Load to Instantiate, then reads the widgets or
 * presses the button. Button calls leave their trace in one shared list of strings. A small JSON
 * field visitor covers the last step of loading alone, without files or templates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/assets/EngineTypes.h"
#include "engine/assets/FieldType.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/canvas/FontMaterial.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/InputField.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

// Shared by all tests here and written by scripts and listeners. The fixture's constructor empties
// it, so that no test sees another's calls.
std::vector<std::string> calls;

/// The script of a pop-up window, with the methods its template binds to buttons.
class PopupScript final : public Behaviour {
  ENGINE_TYPE(PopupScript)
  void OnOkay() { calls.push_back(GetGameObject()->Name() + ".OnOkay"); }
  const InvokeTable& Invokables() const override {
    // Maps the method name used in the JSON to the member function. The table is built once and
    // shared by all instances, so a reference to it stays valid.
    static const InvokeTable table = InvokeTable::Of<PopupScript>({{"OnOkay", &PopupScript::OnOkay}});
    return table;
  }
};

// A 2 x 1 BMP, 24 bits per pixel.
std::string TinyBmp() {
  std::string bmp = {'B', 'M'};
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    bmp.push_back(static_cast<char>(v & 0xFF));
    bmp.push_back(static_cast<char>(v >> 8));
  };
  u32(54 + 8), u32(0), u32(54);              // file size, reserved, pixel offset
  u32(40), u32(2), u32(1), u16(1), u16(24);  // header size, width, height, planes, bits
  u32(0), u32(8), u32(2835), u32(2835), u32(0), u32(0);
  // Pixels are stored blue, green, red. Two of them take 6 bytes and a row is padded to a multiple
  // of 4, hence 8. The length is passed explicitly because the string would otherwise end at its
  // first zero byte.
  bmp += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);  // red, blue, row padding
  return bmp;
}

class CanvasTemplateTest : public testing_support::CanvasFixture {
 protected:
  CanvasTemplateTest() {
    calls.clear();
    // The random suffix keeps test processes that run at the same time out of each other's files.
    root = std::filesystem::temp_directory_path() / ("canvas-templates-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root / "Windows");
    std::filesystem::create_directories(root / "Sprites");
    std::filesystem::create_directories(root / "Fonts");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything loads it.
    std::ofstream(root / "Sprites" / "ok.bmp", std::ios::binary) << TinyBmp();
    std::ofstream(root / "Fonts" / "Body.ttf") << "not parsed headless";
    std::ofstream(root / "Fonts" / "BodyOutline.json") << R"({"$type": "FontMaterial", "font": "Fonts/Body",
        "outlineWidth": 0.2, "outlineColor": {"r": 0, "g": 0, "b": 0, "a": 1}})";
    // Several values are out of range on purpose: a fillAmount of 4, and nine characters of text
    // under a limit of 3. The empty target in onClick stands for the template's root, while
    // "Message" and "Name/Label" are paths below it.
    std::ofstream(root / "Windows" / "Popup.json") << R"({
      "$type": "Template", "name": "Popup",
      "rect": {"anchorMin": {"x": 0, "y": 0}, "anchorMax": {"x": 1, "y": 1}, "sizeDelta": {"x": -100, "y": -200}},
      "components": [{"type": "PopupScript"}, {"type": "VerticalLayoutGroup",
                      "fields": {"padding": {"left": 10, "right": 0, "top": 20, "bottom": 0}, "spacing": 8}}],
      "children": [
        {"name": "Message", "rect": {"sizeDelta": {"x": 600, "y": 200}},
         "components": [{"type": "Text", "fields": {"text": "Hello <b>there</b>", "fontSize": 40,
                                                     "font": "Fonts/Body", "material": "Fonts/BodyOutline",
                                                     "color": {"r": 1, "g": 0, "b": 0, "a": 1}}}]},
        {"name": "Name", "rect": {"sizeDelta": {"x": 600, "y": 100}},
         "components": [{"type": "Image"}, {"type": "InputField",
                         "fields": {"characterLimit": 3, "text": "Ann-Marie", "textComponent": "Name/Label"}}],
         "children": [{"name": "Label", "rect": {}, "components": [{"type": "Text"}]}]},
        {"name": "Okay", "rect": {"sizeDelta": {"x": 300, "y": 120}},
         "components": [{"type": "Image", "fields": {"sprite": "Sprites/ok", "type": 3, "fillAmount": 4}},
                        {"type": "Button", "fields": {"onClick": [
                            {"target": "", "method": "OnOkay"},
                            {"target": "Message", "method": "SetActive", "boolArgument": false}]}}]}
      ]})";
    // The engine's types, the canvas types and the script must all be known by name before a
    // template that mentions them is loaded.
    EngineTypes::Register(registry);
    CanvasTypes::Register(registry);
    registry.Register<PopupScript>();
    TypeRegistry::SetCurrent(&registry);
    Resources::SetRoot(root);
  }
  // Undoes the constructor: the scene goes first, then the loaded resources, then the
  // current-registry pointer while the registry still exists, and the files last.
  ~CanvasTemplateTest() override {
    TearDown();
    Resources::ResetForTests();
    TypeRegistry::SetCurrent(nullptr);
    std::filesystem::remove_all(root);
  }

  std::filesystem::path root;
  // TypeRegistry::Current() points at this member for as long as the fixture lives.
  TypeRegistry registry;
};

TEST_F(CanvasTemplateTest, AWindowTemplateLoadsAndItsBoundButtonReachesTheClone) {
  GameObject* canvas = MakeCanvas();
  auto popupTemplate = Resources::Load<Template>("Windows/Popup");
  ASSERT_TRUE(popupTemplate);
  GameObject* popup = Instantiate(*popupTemplate, canvas->GetTransform());
  ASSERT_NE(popup, nullptr);
  // The paths below and the string recorded by OnOkay both use this name.
  popup->SetName("Popup");
  // Runs a frame, so that the layout group has placed the children before their rectangles are
  // read.
  Step();

  // Anchoring from the file: stretched with a margin; the layout group stacks the children from the top.
  EXPECT_EQ(ScreenRect("Canvas/Popup"), Rect(50, 100, 980, 1720));
  EXPECT_EQ(ScreenRect("Canvas/Popup/Message"), Rect(60, 1600, 600, 200));
  EXPECT_EQ(ScreenRect("Canvas/Popup/Name").YMax(), 1592);

  auto* message = Find("Canvas/Popup/Message")->GetComponent<Text>();
  EXPECT_EQ(message->ParsedText(), "Hello there");
  EXPECT_EQ(message->GetColor(), Color::red);
  ASSERT_TRUE(message->Font());
  EXPECT_EQ(message->Font()->Name(), "Body");
  ASSERT_TRUE(message->Material());
  EXPECT_FLOAT_EQ(message->Material()->outlineWidth, 0.2f);
  // The text and its material each name Fonts/Body separately. Both must end up with the same font
  // object, not with two copies.
  EXPECT_EQ(message->Material()->font, message->Font());

  auto* image = Find("Canvas/Popup/Okay")->GetComponent<Image>();
  ASSERT_TRUE(image->GetSprite());
  EXPECT_EQ(image->GetSprite()->PixelRect(), Rect(0, 0, 2, 1));
  EXPECT_EQ(image->GetType(), Image::Type::Filled);
  EXPECT_EQ(image->FillAmount(), 1.0f);  // brought into range once loaded

  auto* field = Find("Canvas/Popup/Name")->GetComponent<InputField>();
  EXPECT_EQ(field->GetText(), "Ann");  // the limit applies to loaded text too
  // The reference was a path in the file. It must lead to the label inside this clone, not to the
  // template's own label.
  EXPECT_EQ(field->TextComponent(), Find("Canvas/Popup/Name/Label")->GetComponent<Text>());
  EXPECT_EQ(field->TextComponent()->GetText(), "Ann");

  // The bound calls point into the clone: its script runs, not the template's, and its message hides.
  ASSERT_TRUE(Tap("Canvas/Popup/Okay"));
  // The tap runs both bound calls: the script's method, then SetActive(false) on Message.
  EXPECT_EQ(calls, (std::vector<std::string>{"Popup.OnOkay"}));
  EXPECT_FALSE(Find("Canvas/Popup/Message")->ActiveSelf());
  // The template serves every later clone, so its own Message must stay active when the clone's is
  // hidden.
  EXPECT_TRUE(popupTemplate->Root()->GetTransform()->Find("Message")->GetGameObject()->ActiveSelf());
}

TEST_F(CanvasTemplateTest, ClonedWidgetsKeepPersistentCallsAndDropCodeAddedListeners) {
  GameObject* canvas = MakeCanvas();
  auto popupTemplate = Resources::Load<Template>("Windows/Popup");
  ASSERT_TRUE(popupTemplate);
  GameObject* first = Instantiate(*popupTemplate, canvas->GetTransform());
  auto* button = first->GetTransform()->Find("Okay")->GetGameObject()->GetComponent<Button>();
  button->OnClick().AddListener([] { calls.push_back("code"); });
  // Clones a live object and not the template, so the source now also carries a listener that was
  // added from code.
  GameObject* second = Instantiate(first, canvas->GetTransform());
  second->SetName("Second");
  auto* copy = second->GetTransform()->Find("Okay")->GetGameObject()->GetComponent<Button>();
  // Counts only listeners added from code. The two calls from the file are listed separately and
  // do survive the copy.
  EXPECT_EQ(copy->OnClick().ListenerCount(), 0u);
  ASSERT_EQ(copy->OnClick().PersistentCalls().size(), 2u);
  // The first object's call pointed at the first object. In the copy it must point at the copy, or
  // pressing one window's button would act on the other.
  EXPECT_EQ(copy->OnClick().PersistentCalls()[0].target.Get(), second);
  copy->Press();
  // Neither "code" nor the first window's name may appear: the press reaches the copy's own script
  // and nothing else.
  EXPECT_EQ(calls, (std::vector<std::string>{"Second.OnOkay"}));
}

/// Writes described fields from JSON the way loading does, then lets the component derive its state.
class JsonFieldWriter final : public FieldVisitor {
 public:
  explicit JsonFieldWriter(Json fields) : fields_(std::move(fields)) {}
  // Called once for each field the component describes, with the address to write to. A name
  // missing from the JSON is skipped, so that field keeps its default.
  void Visit(std::string_view name, const FieldType& type, void* field) override {
    const auto it = fields_.find(name);
    if (it == fields_.end()) return;
    struct Context final : FieldReadContext {
      Context() : FieldReadContext(true) {}
      // Does nothing, so a reference to another object in the JSON would stay unset. The fields
      // used here are plain values.
      void DeferReference(std::string, void*, const ReferenceFieldType&) override {}
      GameObject* TemplateRoot(std::string_view) override { return nullptr; }
    } context;
    type.Read(*it, field, context);
  }
  // The order matters: OnFieldsLoaded runs after the whole walk, so a rule that joins two fields,
  // such as text and characterLimit, sees both of them loaded.
  void Load(Component& component) {
    component.Describe(*this);
    component.OnFieldsLoaded();
  }

 private:
  Json fields_;
};

TEST_F(CanvasTemplateTest, LoadedFieldsAreBroughtIntoRange) {
  GameObject* canvas = MakeCanvas();
  GameObject* node = MakeNode("Node", canvas);
  auto* image = node->AddComponent<Image>();
  JsonFieldWriter(Json::parse(R"({"fillAmount": 4})")).Load(*image);
  // The JSON is written straight into the field, past any setter, so the clamp from 4 to 1 has to
  // happen in OnFieldsLoaded.
  EXPECT_EQ(image->FillAmount(), 1.0f);

  auto* group = node->AddComponent<CanvasGroup>();
  JsonFieldWriter(Json::parse(R"({"alpha": -2})")).Load(*group);
  EXPECT_EQ(group->Alpha(), 0.0f);

  auto* field = MakeNode("Field", canvas)->AddComponent<InputField>();
  JsonFieldWriter(Json::parse(R"({"text": "Ann-Marie", "characterLimit": 3})")).Load(*field);
  EXPECT_EQ(field->GetText(), "Ann");

  auto* rect = RectOf("Canvas/Node");
  JsonFieldWriter(Json::parse(R"({"anchoredPosition": {"x": 25, "y": -5}, "sizeDelta": {"x": 10, "y": 10}})"))
      .Load(*rect);
  // No Step() has run, so a rect's position can't wait for the next frame. The anchors sit at the
  // canvas's centre, which makes the local position equal to the anchored one.
  EXPECT_EQ(rect->LocalPosition(), Vector3(25, -5, 0));  // the local position follows at once
}

}  // namespace
}  // namespace engine
