/*
 * Sends show, hide and set-stack requests to the window manager and compares the resulting stack,
 * the set of shown windows and the hook log with expected text. A table covers requests made while
 * the manager is idle; the single tests after it cover requests made during an animation, from
 * inside a hook, with an animation of no length and after a tween is killed. Each test calls Boot
 * first, because the helpers read the manager it stores. A request made while the manager is idle
 * runs inside its own call, a later one waits in the queue, and Settle steps frames until both the
 * animation and the queue are done.
 */
#include "WindowsFixture.h"

#include "engine/core/Time.h"
#include "packages/tween/Tweens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace ui_tests;

namespace {
class WindowStackTest : public WindowsFixture {
 protected:
  // Joins the entries with the separator used in the table's `hooks` strings, so order, missing
  // hooks and extra hooks are all checked by one comparison. An empty log gives "", which is how a
  // row states that no hook ran.
  std::string HookLogText() {
    std::string text;
    for (const std::string& entry : HookLog::Entries()) text += (text.empty() ? "" : ", ") + entry;
    return text;
  }
};

using Request = std::function<void(Corvane::Windows::WindowsManager&)>;

// One row of the table. Only `request` is measured: the hooks called while `before` builds the
// starting state are cleared from the log first.
struct StackCase {
  const char* name;
  std::vector<Request> before;  // each settled before the next
  Request request;
  // 30 frames are the half second of a whole animation at 60 frames per second; 0 means that the
  // request ended inside its call with nothing to animate.
  int frames;         // until the manager is idle again
  const char* stack;  // bottom first
  // In the alphabetical order of ShownSet, not in stack order: Info over Menu is "MenuScreen
  // InfoPopUp" as a stack but "InfoPopUp MenuScreen" here.
  const char* shown;
  const char* hooks;
};

// Turns a window class into a value that a row can hold. The manager is passed in only when the
// request runs, so the table can be built before Boot has made one.
template <class T>
Request ShowOf() {
  return [](Corvane::Windows::WindowsManager& m) { m.Show<T>(); };
}
template <class T>
Request HideOf() {
  return [](Corvane::Windows::WindowsManager& m) { m.Hide<T>(); };
}
const Request hideTop = [](Corvane::Windows::WindowsManager& m) { m.HideTopFullScreenWindow(); };
const Request hideAll = [](Corvane::Windows::WindowsManager& m) { m.HideAll(); };

TEST_F(WindowStackTest, RequestsMoveTheStackAndCallTheHooksInOrder) {
  // The hooks follow one pattern: windows that hide start from the top down, then the showing ones
  // start, and the OnHidden and OnShown calls come in that same order at the end. Covered windows
  // get no hiding hooks, having had them when they were covered: hide-all over Menu, Shop and Info
  // names only Info and Shop. A dismissed pop-up has left the stack for good, which is why closing
  // Shop brings back Menu without Info.
  const std::vector<StackCase> cases = {
      {"a pop-up opens over the full-screen window",
       {ShowOf<MenuScreen>()},
       ShowOf<InfoPopUp>(),
       30,
       "MenuScreen InfoPopUp",
       "InfoPopUp MenuScreen",
       "InfoPopUp OnStartShowing, InfoPopUp OnShown"},
      {"a full-screen window dismisses the pop-ups and covers the full-screen window",
       {ShowOf<MenuScreen>(), ShowOf<InfoPopUp>()},
       ShowOf<ShopScreen>(),
       30,
       "MenuScreen ShopScreen",
       "ShopScreen",
       "InfoPopUp OnStartHiding, MenuScreen OnStartHiding, ShopScreen OnStartShowing, InfoPopUp OnHidden, "
       "MenuScreen OnHidden, ShopScreen OnShown"},
      {"closing the covering window brings back only the covered one",
       {ShowOf<MenuScreen>(), ShowOf<InfoPopUp>(), ShowOf<ShopScreen>()},
       hideTop,
       30,
       "MenuScreen",
       "MenuScreen",
       "ShopScreen OnStartHiding, MenuScreen OnStartShowing, ShopScreen OnHidden, MenuScreen OnShown"},
      {"hiding a covered full-screen window does nothing",
       {ShowOf<MenuScreen>(), ShowOf<ShopScreen>()},
       HideOf<MenuScreen>(),
       0,
       "MenuScreen ShopScreen",
       "ShopScreen",
       ""},
      {"a pop-up hides from the middle of the stack",
       {ShowOf<MenuScreen>(), ShowOf<InfoPopUp>(), ShowOf<ToastPopUp>()},
       HideOf<InfoPopUp>(),
       30,
       "MenuScreen ToastPopUp",
       "MenuScreen ToastPopUp",
       "InfoPopUp OnStartHiding, InfoPopUp OnHidden"},
      {"hiding the top full-screen window over pop-ups alone hides them all",
       {ShowOf<InfoPopUp>(), ShowOf<ToastPopUp>()},
       hideTop,
       30,
       "",
       "",
       "ToastPopUp OnStartHiding, InfoPopUp OnStartHiding, ToastPopUp OnHidden, InfoPopUp OnHidden"},
      {"hiding the top full-screen window of an empty stack does nothing", {}, hideTop, 0, "", "", ""},
      {"hide-all empties the stack, covered windows included",
       {ShowOf<MenuScreen>(), ShowOf<ShopScreen>(), ShowOf<InfoPopUp>()},
       hideAll,
       30,
       "",
       "",
       "InfoPopUp OnStartHiding, ShopScreen OnStartHiding, InfoPopUp OnHidden, ShopScreen OnHidden"},
      {"a set stack shows the full-screen window and the pop-up above it in one animation",
       {},
       [](Corvane::Windows::WindowsManager& m) { m.SetStack<MenuScreen, InfoPopUp>(); },
       30,
       "MenuScreen InfoPopUp",
       "InfoPopUp MenuScreen",
       "MenuScreen OnStartShowing, InfoPopUp OnStartShowing, MenuScreen OnShown, InfoPopUp OnShown"},
      {"a set stack shows nothing below its top full-screen window",
       {},
       [](Corvane::Windows::WindowsManager& m) { m.SetStack<MenuScreen, InfoPopUp, ShopScreen>(); },
       30,
       "MenuScreen InfoPopUp ShopScreen",
       "ShopScreen",
       "ShopScreen OnStartShowing, ShopScreen OnShown"},
      {"showing a covered full-screen window moves it to the top",
       {ShowOf<MenuScreen>(), ShowOf<ShopScreen>()},
       ShowOf<MenuScreen>(),
       30,
       "ShopScreen MenuScreen",
       "MenuScreen",
       "ShopScreen OnStartHiding, MenuScreen OnStartShowing, ShopScreen OnHidden, MenuScreen OnShown"},
      {"a dismissed pop-up opens again on top",
       {ShowOf<MenuScreen>(), ShowOf<InfoPopUp>(), ShowOf<ShopScreen>()},
       ShowOf<InfoPopUp>(),
       30,
       "MenuScreen ShopScreen InfoPopUp",
       "InfoPopUp ShopScreen",
       "InfoPopUp OnStartShowing, InfoPopUp OnShown"},
      {"a dismissed pop-up is not hidden again",
       {ShowOf<MenuScreen>(), ShowOf<InfoPopUp>(), ShowOf<ShopScreen>()},
       HideOf<InfoPopUp>(),
       1,  // a pop-up's hide only waits for the next processing of the queue
       "MenuScreen ShopScreen",
       "ShopScreen",
       ""},
      {"showing a shown window does nothing",
       {ShowOf<MenuScreen>()},
       ShowOf<MenuScreen>(),
       0,
       "MenuScreen",
       "MenuScreen",
       ""},
  };
  ASSERT_NE(Boot(), nullptr);
  for (const StackCase& row : cases) {
    SCOPED_TRACE(row.name);
    // The rows share one manager, so each starts by emptying the stack and waiting for the hide to
    // end. Windows left from the row before would otherwise show up in this row's results.
    manager->HideAll();
    manager->SetStack(std::vector<Corvane::Core::IWindow*>{});
    Settle();
    for (const Request& step : row.before) {
      step(*manager);
      // Without this wait the next step would be queued behind a running animation, and the row
      // would no longer start from an idle manager.
      Settle();
    }
    HookLog::Reset();
    row.request(*manager);
    // The manager is idle here, so the request has already run when Settle starts counting.
    EXPECT_EQ(Settle(), row.frames);
    EXPECT_EQ(Stack(), row.stack);
    EXPECT_EQ(ShownSet(), row.shown);
    EXPECT_EQ(HookLogText(), row.hooks);
  }
}

TEST_F(WindowStackTest, AnIdleRequestRunsInsideTheCallAndLaterOnesWaitForTheAnimation) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<MenuScreen>();
  EXPECT_TRUE(Get<MenuScreen>()->IsShown());
  EXPECT_TRUE(manager->IsShowingAnimation());
  EXPECT_EQ(Stack(), "MenuScreen");

  manager->Show<MenuScreen>();  // already shown when it runs: a frame with nothing to animate
  manager->Show<InfoPopUp>();
  manager->Show<ToastPopUp>();
  // A request that will turn out to have nothing to do still takes a place in the queue; whether
  // the window is shown is decided when the request runs.
  EXPECT_EQ(manager->QueuedActionCount(), 3u);
  EXPECT_EQ(Stack(), "MenuScreen");

  // The shipped half second of unscaled time, also while the game is paused.
  engine::Time::SetTimeScale(0.0f);
  // Settle would go on through the queue as well, so this loop counts the first animation alone.
  // At 60 frames per second, 0.5 s makes 30 frames, and a time scale of 0 must not change that.
  int frames = 0;
  while (manager->IsShowingAnimation()) {
    Step();
    ++frames;
  }
  EXPECT_EQ(frames, 30);
  // The frame that ends the animation does not start the next request; that takes one more step.
  EXPECT_EQ(manager->QueuedActionCount(), 3u);
  Step();  // the no-op show
  EXPECT_EQ(manager->QueuedActionCount(), 2u);
  EXPECT_FALSE(manager->IsShowingAnimation());
  Step();  // the pop-up
  EXPECT_EQ(manager->QueuedActionCount(), 1u);
  EXPECT_EQ(Stack(), "MenuScreen InfoPopUp");
  Settle();
  EXPECT_EQ(Stack(), "MenuScreen InfoPopUp ToastPopUp");
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(WindowStackTest, ARequestFromAHookDuringTheFirstStepWaitsInTheQueue) {
  ASSERT_NE(Boot(), nullptr);
  // Set before the show, because OnStartShowing is called inside the Show call of an idle manager.
  HookLog::Next("InfoPopUp OnStartShowing") = [this] { manager->Show<ToastPopUp>(); };
  manager->Show<InfoPopUp>();
  // The request made by the hook is counted here, after Show has returned: it neither ran inside
  // the hook nor got lost.
  EXPECT_EQ(manager->QueuedActionCount(), 1u);
  EXPECT_FALSE(Get<ToastPopUp>()->IsShown());
  Settle();
  EXPECT_EQ(Stack(), "InfoPopUp ToastPopUp");
}

TEST_F(WindowStackTest, AHideOfAFullScreenWindowNeverHidesAWindowShownInBetween) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<MenuScreen>();
  Settle();
  manager->Show<InfoPopUp>();  // keeps the manager busy
  manager->Show<ShopScreen>();
  manager->Hide<MenuScreen>();  // Menu is the top full-screen window now, covered by the time this runs
  Settle();
  // The queue ran Shop's show first and Menu's hide second. By then Menu was covered, so its hide
  // did nothing. Had the hide meant whichever window was on top when it ran, Shop would be gone.
  EXPECT_EQ(Stack(), "MenuScreen ShopScreen");
  EXPECT_TRUE(Get<ShopScreen>()->IsShown());

  // The back key names the window on top when it is pressed, in the same way.
  manager->HideTopFullScreenWindow();
  Settle();
  ASSERT_EQ(Stack(), "MenuScreen");
  manager->Show<InfoPopUp>();
  Settle();
  // Info is opened and hidden only to get a busy manager with Menu alone on the stack. The pop-up
  // leaves the stack when its hide starts, while its animation still has frames to go.
  manager->Hide<InfoPopUp>();
  Step();  // Info's hide runs: Menu is on top and the manager is busy
  ASSERT_TRUE(manager->IsShowingAnimation());
  ASSERT_EQ(Stack(), "MenuScreen");
  manager->Show<ShopScreen>();
  // Pressed while Shop's show is still queued, so the press means Menu. When it runs, Menu is
  // covered and Shop stays.
  PressBack();
  Settle();
  EXPECT_EQ(Stack(), "MenuScreen ShopScreen");
}

// No frame is stepped in this test: animation, hooks and stack changes must all be over when each
// call returns.
TEST_F(WindowStackTest, WithAnAnimationOfNoLengthEveryRequestEndsInsideItsCall) {
  ASSERT_NE(Boot("Modules/InstantWindowsManager"), nullptr);
  manager->Show<MenuScreen>();
  manager->Show<InfoPopUp>();
  EXPECT_FALSE(manager->IsShowingAnimation());
  EXPECT_EQ(Stack(), "MenuScreen InfoPopUp");
  EXPECT_EQ(HookLog::Entries().back(), "InfoPopUp OnShown");
  manager->HideAll();
  EXPECT_EQ(Stack(), "");
  EXPECT_EQ(ShownSet(), "");
}
}  // namespace

namespace {
TEST_F(WindowStackTest, AnAnimationWhoseTweenIsKilledStillEndsAndTheQueueGoesOn) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<InfoPopUp>();
  manager->Show<ToastPopUp>();
  // Three of the 30 frames have run, so Info's animation is under way and Toast's show is still
  // queued.
  Step(3);
  packages::tween::Tweens::KillAll();  // say, by a screen that clears its own tweens
  // The kill itself ends the animation, and OnShown has been called before another frame runs. If
  // the manager kept waiting for the tween, Toast's show would never leave the queue.
  EXPECT_FALSE(manager->IsShowingAnimation());
  EXPECT_EQ(HookLog::Entries().back(), "InfoPopUp OnShown");
  Settle();
  EXPECT_EQ(Stack(), "InfoPopUp ToastPopUp");
  EXPECT_EQ(ShownSet(), "InfoPopUp ToastPopUp");
}
}  // namespace
