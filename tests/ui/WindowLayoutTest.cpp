/*
 * Measures where windows end up: inside the safe area, on their own canvas, in drawing order and
 * half way through an animation. Tests show windows through the manager, wait with Settle or a
 * counted number of steps, and call Layout before reading screen rectangles. The expected numbers
 * belong to a screen of 1080 by 1920 with y growing upwards. During a show a window sits in a
 * separate container and returns to its canvas afterwards, so its path depends on the moment.
 */
#include "WindowsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Screen.h"
#include "ui/windows/RootCanvas.h"

using namespace ui_tests;
using Corvane::Core::CanvasType;

namespace {
class WindowLayoutTest : public WindowsFixture {};

TEST_F(WindowLayoutTest, TheWindowCanvasFitsTheSafeAreaAndTheWindowsLiveInsideIt) {
  // Leaves out 100 at the bottom and 120 at the top (1920 - 1800). It is set before Boot, so the
  // canvas is fitted to it from the beginning.
  engine::Screen::SetSafeArea({0, 100, 1080, 1700});  // a notch above, a bar below
  ASSERT_NE(Boot(), nullptr);
  manager->Show<MenuScreen>();
  manager->Show<InfoPopUp>();
  Settle();
  Layout();
  const engine::Rect safe = ScreenRect("WindowsManager/Window/SafeArea");
  EXPECT_FLOAT_EQ(safe.y, 100.0f);
  EXPECT_FLOAT_EQ(safe.height, 1700.0f);
  const engine::Rect menu = ScreenRect("WindowsManager/Window/SafeArea/MenuScreen");
  EXPECT_FLOAT_EQ(menu.y, 100.0f);  // a full-screen window fills the safe area
  EXPECT_FLOAT_EQ(menu.height, 1700.0f);
  const engine::Rect info = ScreenRect("WindowsManager/Window/SafeArea/InfoPopUp");
  // The centre of the area is at 950, and the pop-up stands 200 above it, at 1150.
  EXPECT_FLOAT_EQ(info.y + info.height / 2, 100.0f + 1700.0f / 2 + 200.0f);  // its template's place in the area
  // The container used while a window is being shown lies in the safe area too, so a window keeps
  // the same frame of reference during its animation.
  EXPECT_EQ(manager->FindCanvas(CanvasType::Window)->ShowContainer().rectTransform->Parent(),
            Find("WindowsManager/Window/SafeArea")->GetTransform());
}

TEST_F(WindowLayoutTest, EveryShowPutsTheWindowBackAtItsPlaceOnItsOwnCanvas) {
  ASSERT_NE(Boot(), nullptr);
  // The second round starts with windows that have already been moved, scaled and hidden once, so
  // anything the first animation failed to restore shows up here.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    manager->SetStack<MenuScreen, HudPanel, InfoPopUp>();  // one animation over two canvases
    Settle();
    EXPECT_EQ(Get<HudPanel>()->GetTransform()->Parent(), manager->FindCanvas(CanvasType::HUD)->RectTransform());
    EXPECT_EQ(Get<InfoPopUp>()->GetTransform()->Parent(), manager->FindCanvas(CanvasType::Window)->RectTransform());
    EXPECT_EQ(Get<InfoPopUp>()->RectTransform()->AnchoredPosition(), engine::Vector2(0, 200));
    EXPECT_EQ(Get<HudPanel>()->RectTransform()->AnchoredPosition(), engine::Vector2(0, -20));
    Layout();
    const engine::Rect hud = ScreenRect("WindowsManager/HUD/HudPanel");
    EXPECT_FLOAT_EQ(hud.y + hud.height, 1920.0f - 20.0f);  // 20 below the top edge, as its template places it
    EXPECT_EQ(Get<InfoPopUp>()->GetTransform()->LocalScale(), engine::Vector3::one);
    manager->HideAll();
    Settle();
    // Hiding must also give the window back to its own canvas, not leave it in a container.
    EXPECT_EQ(Get<HudPanel>()->GetTransform()->Parent(), manager->FindCanvas(CanvasType::HUD)->RectTransform());
  }
}

TEST_F(WindowLayoutTest, APopUpIsDrawnAboveItsSiblingsOnEveryShow) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<InfoPopUp>();
  manager->Show<ToastPopUp>();
  Settle();
  auto* info = Get<InfoPopUp>()->GetTransform();
  auto* toast = Get<ToastPopUp>()->GetTransform();
  EXPECT_GT(toast->GetSiblingIndex(), info->GetSiblingIndex());
  manager->Hide<InfoPopUp>();
  // Info was the lower sibling. Showing it again has to move it to the end, or it would open
  // behind Toast.
  manager->Show<InfoPopUp>();
  Settle();
  EXPECT_GT(info->GetSiblingIndex(), toast->GetSiblingIndex());
}

TEST_F(WindowLayoutTest, AKeepAliveWindowHidesItsCanvasAndKeepsRunning) {
  ASSERT_NE(Boot(), nullptr);
  auto* notice = Get<NoticePopUp>();
  EXPECT_TRUE(notice->GetGameObject()->ActiveSelf());
  // This window is hidden by disabling its canvas while its object stays active, which is why its
  // updates go on: three frames add three.
  EXPECT_FALSE(notice->GetComponent<engine::Canvas>()->Enabled());
  const int before = notice->updates;
  Step(3);
  EXPECT_EQ(notice->updates, before + 3);
  // Clears entries from before, so that the first entry read below belongs to this show.
  HookLog::Reset();
  manager->Show<NoticePopUp, std::string>("Saved");
  Settle();
  EXPECT_TRUE(notice->GetComponent<engine::Canvas>()->Enabled());
  EXPECT_EQ(HookLog::Entries().front(), "NoticePopUp OnStartShowing Saved");
  EXPECT_FALSE(Get<InfoPopUp>()->GetGameObject()->ActiveSelf());  // an ordinary window is deactivated instead
}

TEST_F(WindowLayoutTest, ASafeAreaOnACanvasWithoutAreaLeavesTheAnchorsAlone) {
  ASSERT_NE(Boot(), nullptr);
  Corvane::Windows::RootCanvas* canvas = manager->FindCanvas(CanvasType::Window);
  engine::RectTransform* safeArea = canvas->RectTransform();
  engine::Screen::SetSafeArea({0, 100, 1080, 1700});
  canvas->ApplySafeArea();
  // The first call ran with a usable screen size; these anchors are the ones that must survive the
  // second.
  const engine::Vector2 anchorMin = safeArea->AnchorMin();
  const engine::Vector2 anchorMax = safeArea->AnchorMax();
  // With no width or height there is nothing to divide the safe area by. The anchors must stay as
  // they are instead of becoming infinite or not a number.
  engine::Screen::SetSize(0, 0);
  canvas->ApplySafeArea();
  EXPECT_EQ(safeArea->AnchorMin(), anchorMin);
  EXPECT_EQ(safeArea->AnchorMax(), anchorMax);
  EXPECT_TRUE(std::isfinite(safeArea->AnchorMax().y));
}
}  // namespace

namespace {
TEST_F(WindowLayoutTest, AShowScalesAndFadesThePopUpAboutItsOwnCentre) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<InfoPopUp>();
  Step(15);  // half of the shipped half second, on the shipped linear curves
  Layout();
  // Half way through the show the window still hangs under showContainer; after Settle the same
  // window is found directly under SafeArea.
  const std::string path = "WindowsManager/Window/SafeArea/showContainer/InfoPopUp";
  const engine::Rect half = ScreenRect(path);
  EXPECT_NEAR(half.width, 300.0f, 0.5f);
  EXPECT_NEAR(half.height, 200.0f, 0.5f);
  EXPECT_NEAR(half.x + half.width / 2, 540.0f, 0.5f);  // the centre stays where the window will stand
  EXPECT_NEAR(half.y + half.height / 2, 960.0f + 200.0f, 0.5f);
  // Half of 600x400 is 300x200. Around the centre (540, 1160) that puts the lower left corner at
  // 540 - 150 = 390 and 1160 - 100 = 1060, with the opacity at one half as well.
  EXPECT_NE(DumpVisibleTree().find(path + " (390,1060 300x200) a=0.50"), std::string::npos) << DumpVisibleTree();

  Settle();
  Layout();
  const engine::Rect whole = ScreenRect("WindowsManager/Window/SafeArea/InfoPopUp");
  EXPECT_FLOAT_EQ(whole.width, 600.0f);
  // At full width the left edge is 540 - 300 = 240.
  EXPECT_FLOAT_EQ(whole.x, 240.0f);
  EXPECT_NE(DumpVisibleTree().find("WindowsManager/Window/SafeArea/InfoPopUp (240,960 600x400) a=1.00"),
            std::string::npos)
      << DumpVisibleTree();
}
}  // namespace
