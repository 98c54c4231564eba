/*
 * Compares a whole menu screen with a stored text dump: one line for each visible object, with its
 * rectangle, alpha, text and sprite name. BuildMenu creates the same scene for both tests. Each
 * test then changes what it needs, runs a frame so that layout settles, and compares the dump. A
 * change in anchoring, layout, scaling or visibility therefore shows up as a changed line.
 */
#include <gtest/gtest.h>

#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Screen.h"
#include "engine/canvas/Sprite.h"
#include "engine/canvas/Text.h"
#include "engine/canvas/VerticalLayoutGroup.h"
#include "support/CanvasFixture.h"

namespace engine {
namespace {

/// A main menu: gold at the top right, a centred column of buttons, a hidden panel, and a pop-up canvas.
class GoldenScreenTest : public testing_support::CanvasFixture {
 protected:
  void BuildMenu() {
    GameObject* canvas = MakeCanvas();
    GameObject* menu = MakeNode("Menu", canvas);
    Stretch(menu);
    menu->AddComponent<CanvasGroup>();

    GameObject* gold = MakeNode("Gold", menu, {240, 80});
    auto* goldRect = static_cast<RectTransform*>(gold->GetTransform());
    // Anchors and pivot all sit at the top right corner, so the offset of -24 is a margin. The
    // right edge is 1080 - 24 = 1056 and x is 1056 - 240 = 816. In the same way y is 1920 - 24 -
    // 80 = 1816.
    goldRect->SetAnchors({1, 1}, {1, 1});
    goldRect->SetPivot({1, 1});
    goldRect->SetAnchoredPosition({-24, -24});
    gold->AddComponent<Text>()->SetText("350");

    GameObject* column = MakeNode("Buttons", menu, {600, 500});
    auto* layout = column->AddComponent<VerticalLayoutGroup>();
    layout->SetSpacing(20);
    layout->SetChildAlignment(TextAnchor::UpperCenter);
    for (const char* name : {"Play", "Record", "Store"}) {
      GameObject* button = MakeNode(name, column, {400, 140});
      auto* image = button->AddComponent<Image>();
      // The sprite has no texture. The dump prints only its name, so no image file is needed.
      image->SetSprite(std::make_shared<Sprite>(std::string("button_") + name, nullptr, Rect(0, 0, 400, 140)));
      button->AddComponent<Button>();
      GameObject* label = MakeNode("Label", button);
      Stretch(label);
      label->AddComponent<Text>()->SetText(std::string("<b>") + name + "</b>");
    }
    // Hidden after the column is built, so the layout must close the gap and not keep a slot for
    // it.
    Find("Canvas/Menu/Buttons/Record")->SetActive(false);

    GameObject* store = MakeNode("StorePanel", canvas);
    Stretch(store);
    auto* storeGroup = store->AddComponent<CanvasGroup>();
    // Hidden through its alpha while it stays active, so the dump has to leave out the panel and
    // the items below it.
    storeGroup->SetAlpha(0);
    MakeNode("Items", store)->AddComponent<Image>();

    // The sorting order of 10 puts this canvas above the menu's.
    GameObject* popup = MakeCanvas("Popup", 10);
    GameObject* dim = MakeNode("Dim", popup);
    Stretch(dim);
    dim->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    // The group's 0.8 is the alpha in the dump, for Dim and for the message below it. The image's
    // own colour alpha of 0.5 doesn't enter that number.
    dim->AddComponent<CanvasGroup>()->SetAlpha(0.8f);
    MakeNode("Message", dim, {800, 300})->AddComponent<Text>()->SetText("New map <color=#FFCC00>unlocked</color>!");
  }
};

TEST_F(GoldenScreenTest, MainMenuWithPopup) {
  BuildMenu();
  Step();
  // The column's top is 710 + 500 = 1210, so Play starts at 1210 - 140 = 1070. Store follows at
  // 1070 - 20 - 140 = 910, as if Record weren't there. Texts are printed without their markup.
  EXPECT_EQ(DumpVisibleTree(),
            "Canvas (0,0 1080x1920) a=1.00\n"
            "Canvas/Menu (0,0 1080x1920) a=1.00\n"
            "Canvas/Menu/Gold (816,1816 240x80) a=1.00 text=\"350\"\n"
            "Canvas/Menu/Buttons (240,710 600x500) a=1.00\n"
            "Canvas/Menu/Buttons/Play (340,1070 400x140) a=1.00 sprite=button_Play\n"
            "Canvas/Menu/Buttons/Play/Label (340,1070 400x140) a=1.00 text=\"Play\"\n"
            "Canvas/Menu/Buttons/Store (340,910 400x140) a=1.00 sprite=button_Store\n"
            "Canvas/Menu/Buttons/Store/Label (340,910 400x140) a=1.00 text=\"Store\"\n"
            "Popup (0,0 1080x1920) a=1.00\n"
            "Popup/Dim (0,0 1080x1920) a=0.80\n"
            "Popup/Dim/Message (140,810 800x300) a=0.80 text=\"New map unlocked!\"\n");
}

TEST_F(GoldenScreenTest, SmallPhoneAfterThePopupClosedAndTheStoreOpened) {
  BuildMenu();
  Screen::SetSize(540, 960);
  // Three kinds of change at once: the pop-up goes by being inactive, the menu by an alpha of 0,
  // and the store panel appears by getting its alpha back.
  Find("Popup")->SetActive(false);
  Find("Canvas/StorePanel")->GetComponent<CanvasGroup>()->SetAlpha(1);
  Find("Canvas/Menu")->GetComponent<CanvasGroup>()->SetAlpha(0);
  Step();
  // The stretched panel follows the smaller screen and Items stays centred in it: (540 - 50) / 2 =
  // 245 and (960 - 50) / 2 = 455.
  EXPECT_EQ(DumpVisibleTree(),
            "Canvas (0,0 540x960) a=1.00\n"
            "Canvas/StorePanel (0,0 540x960) a=1.00\n"
            "Canvas/StorePanel/Items (245,455 50x50) a=1.00\n");
}

}  // namespace
}  // namespace engine
