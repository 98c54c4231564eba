/*
 * Checks what the back key and a tap on a pop-up's cover do to the window stack. A test arranges a
 * stack, lets the animations finish with Settle, sends the input and compares the result. Stack
 * lists the windows from bottom to top; ShownSet lists those on screen by name, so the two can
 * hold the same windows in a different order.
 */
#include "WindowsFixture.h"

#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui_tests;

namespace {
class WindowBackKeyTest : public WindowsFixture {};

TEST_F(WindowBackKeyTest, TheBackKeyClosesTheTopWindowWhenItCanBeClosed) {
  struct BackCase {
    const char* name;
    std::function<void()> arrange;
    const char* stack;
    const char* shown;
  };
  // The rows are built before Boot. They capture the fixture and read the manager when arrange
  // runs, by which time it exists.
  const std::vector<BackCase> cases = {
      {"a pop-up with a close button", [this] { manager->SetStack<MenuScreen, InfoPopUp>(); }, "MenuScreen",
       "MenuScreen"},
      {"a full-screen window over a covered one", [this] { manager->SetStack<MenuScreen, ShopScreen>(); }, "MenuScreen",
       "MenuScreen"},
      {"a covered full-screen window comes back with the pop-ups above it",
       [this] { manager->SetStack<MenuScreen, InfoPopUp, ShopScreen>(); }, "MenuScreen InfoPopUp",
       "InfoPopUp MenuScreen"},
      {"the last full-screen window", [this] { manager->SetStack<MenuScreen>(); }, "", ""},
      {"a pop-up without a close button", [this] { manager->SetStack<MenuScreen, ToastPopUp>(); },
       "MenuScreen ToastPopUp", "MenuScreen ToastPopUp"},
      {"a full-screen window without a close button", [this] { manager->SetStack<GameScreen>(); }, "GameScreen",
       "GameScreen"},
      {"an empty stack", [] {}, "", ""},
  };
  ASSERT_NE(Boot(), nullptr);
  for (const BackCase& row : cases) {
    SCOPED_TRACE(row.name);
    manager->HideAll();
    // The last row arranges nothing and relies on this empty start.
    manager->SetStack(std::vector<Corvane::Core::IWindow*>{});
    Settle();
    row.arrange();
    Settle();
    PressBack();
    Settle();
    EXPECT_EQ(Stack(), row.stack);
    EXPECT_EQ(ShownSet(), row.shown);
  }
}

TEST_F(WindowBackKeyTest, APopUpLeavesTheStackAtOnceAndHidesThroughTheQueue) {
  ASSERT_NE(Boot(), nullptr);
  manager->SetStack<MenuScreen, InfoPopUp>();
  Settle();
  manager->Show<ToastPopUp>();  // busy with Toast's show
  manager->Hide<ToastPopUp>();  // waits in the queue
  PressBack();                  // Toast has no close button: nothing
  // Toast's own hide is still queued, so Toast is the top window and takes the key press; Info
  // below it must not be closed instead.
  EXPECT_EQ(Stack(), "MenuScreen InfoPopUp ToastPopUp");
  Settle();
  ASSERT_EQ(Stack(), "MenuScreen InfoPopUp");

  manager->Show<ToastPopUp>();
  manager->Hide<ToastPopUp>();
  Settle();
  engine::Engine& frames = Engine();
  // The key is pressed by hand and one frame stepped, to catch the moment when the stack has
  // already changed but the window is still hiding.
  frames.Input().InjectKeyDown(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(Stack(), "MenuScreen");
  EXPECT_TRUE(Get<InfoPopUp>()->IsShown());  // hiding
  frames.Input().InjectKeyUp(engine::KeyCode::Escape);
  Settle();
  EXPECT_FALSE(Get<InfoPopUp>()->IsShown());
}

TEST_F(WindowBackKeyTest, ACoverClosesItsWindowEvenWithoutACloseButton) {
  ASSERT_NE(Boot(), nullptr);
  manager->SetStack<MenuScreen, ToastPopUp>();
  Settle();
  // Toast ignores the back key, but its cover closes it all the same.
  ASSERT_TRUE(Tap("WindowsManager/Window/SafeArea/ToastPopUp/Cover"));
  Settle();
  EXPECT_EQ(Stack(), "MenuScreen");
  EXPECT_FALSE(Get<ToastPopUp>()->IsShown());
}
}  // namespace
