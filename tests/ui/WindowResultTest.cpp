/*
 * Checks the promises that connect a window to whoever opened it. Show returns a promise for the
 * window's answer, which settles through an answer, through any of the tested ways of closing
 * without one, or when a second show replaces the first. A separate hide promise reports the end
 * of the hiding animation. Later tests call Show from inside a callback or hook, where a new
 * request meets one that is still being handled.
 */
#include "WindowsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ui_tests;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;

namespace {
class WindowResultTest : public WindowsFixture {
 protected:
  /// The value the promise resolved with, or none while it is pending or after a rejection.
  template <class R>
  static std::optional<R> ValueOf(const Ref<Corvane::Core::IPromise<R>>& promise) {
    std::optional<R> value;
    promise->Done([&value](const R& result) { value = result; });
    return value;
  }

  static constexpr const char* confirm = "WindowsManager/Window/SafeArea/ConfirmPopUp";
};

TEST_F(WindowResultTest, TheAnswerSettlesTheOpenersPromiseOnceAndTheFirstAnswerWins) {
  ASSERT_NE(Boot(), nullptr);
  Ref<Corvane::Core::IPromise<bool>> result = manager->Show<ConfirmPopUp, bool>();
  ASSERT_TRUE(result);
  Settle();
  EXPECT_EQ(result->CurrentState(), PromiseState::Pending);
  ASSERT_TRUE(Tap(std::string(confirm) + "/Yes"));
  // Read without a Settle in between: the answer itself resolves the promise, not the end of the
  // hiding animation.
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  // Both late calls must have no effect, as the opener has already received true.
  Get<ConfirmPopUp>()->Answer(false);
  Get<ConfirmPopUp>()->Fail("too late");
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  EXPECT_TRUE(Get<ConfirmPopUp>()->Resolved());
}

TEST_F(WindowResultTest, AWindowThatLeavesWithoutAnAnswerResolvesWithTheDefault) {
  struct Way {
    const char* name;
    std::function<void()> close;
  };
  // In each case the opener gets false, the default of bool, and cannot tell it from an answer of
  // "no". Callers that need the difference need another result type.
  const std::vector<Way> ways = {
      {"back key", [this] { PressBack(); }},
      {"close button", [this] { Tap(std::string(confirm) + "/Close"); }},
      {"hide", [this] { manager->Hide<ConfirmPopUp>(); }},
      {"hide-all", [this] { manager->HideAll(); }},
      {"dismissed by a full-screen window", [this] { manager->Show<ShopScreen>(); }},
  };
  ASSERT_NE(Boot(), nullptr);
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    manager->HideAll();
    Settle();
    // A full-screen window lies underneath in each round, so the pop-up is opened over the same
    // background whichever way it is closed.
    manager->Show<MenuScreen>();
    Settle();
    Ref<Corvane::Core::IPromise<bool>> result = manager->Show<ConfirmPopUp, bool>();
    Settle();
    way.close();
    Settle();
    EXPECT_FALSE(Get<ConfirmPopUp>()->IsShown());
    EXPECT_EQ(ValueOf(result), std::optional<bool>(false));
  }
}

TEST_F(WindowResultTest, ASecondShowSettlesThePendingPromiseAndItsArgumentsWin) {
  ASSERT_NE(Boot(), nullptr);
  manager->Show<MenuScreen>();  // keeps the manager busy, so both shows wait
  // The second type is the result and the third the argument passed to the window.
  Ref<Corvane::Core::IPromise<std::string>> first = manager->Show<NamePopUp, std::string, std::string>("Ann");
  Ref<Corvane::Core::IPromise<std::string>> second = manager->Show<NamePopUp, std::string, std::string>("Bob");
  // The first opener is released as soon as the second asks, before the window has appeared, and
  // gets the default of its type, an empty string.
  EXPECT_EQ(ValueOf(first), std::optional<std::string>(""));
  EXPECT_EQ(second->CurrentState(), PromiseState::Pending);
  Settle();
  int shows = 0;
  for (const std::string& entry : HookLog::Entries()) shows += entry.starts_with("NamePopUp OnStartShowing") ? 1 : 0;
  // The two waiting requests become one show, and it uses the later argument, "Bob".
  EXPECT_EQ(shows, 1);
  EXPECT_NE(std::find(HookLog::Entries().begin(), HookLog::Entries().end(), "NamePopUp OnStartShowing Bob"),
            HookLog::Entries().end());
  Get<NamePopUp>()->Answer("Zed");
  EXPECT_EQ(ValueOf(second), std::optional<std::string>("Zed"));
}

TEST_F(WindowResultTest, TheHidePromiseResolvesWhenTheWindowHasFinishedHiding) {
  ASSERT_NE(Boot(), nullptr);
  auto* info = Get<InfoPopUp>();
  // Asked for while the window is hidden, yet not resolved at once: it stands for the next time
  // the window finishes hiding.
  Ref<Corvane::Core::IPromise<>> whileHidden = info->HidePromise();
  manager->Show<InfoPopUp>();
  Settle();
  Ref<Corvane::Core::IPromise<>> whileShown = info->HidePromise();
  EXPECT_EQ(whileShown.Get(), whileHidden.Get());  // the same promise until the window has hidden
  bool hiddenWhenResolved = false;
  // Records the state at the moment of resolving, so a promise that resolves too early would leave
  // this false.
  whileShown->Done([&] { hiddenWhenResolved = !info->IsShown(); });
  manager->Hide<InfoPopUp>();
  Step();
  EXPECT_TRUE(manager->IsShowingAnimation());
  EXPECT_EQ(whileShown->CurrentState(), PromiseState::Pending);
  Settle();
  EXPECT_EQ(whileShown->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(hiddenWhenResolved);
  // A used promise is not handed out again; the next caller gets a new one for the next hide.
  EXPECT_NE(info->HidePromise().Get(), whileShown.Get());
}
}  // namespace

namespace {
TEST_F(WindowResultTest, AnOpenerThatAsksForAWindowWhenItsResultSettlesWaitsForTheQueue) {
  ASSERT_NE(Boot(), nullptr);
  manager->SetStack<MenuScreen, ShopScreen>();
  Settle();
  Ref<Corvane::Core::IPromise<bool>> result = manager->Show<ConfirmPopUp, bool>();
  Settle();
  manager->SetStack<MenuScreen>();  // Shop stays shown; Confirm is hidden only by the hide-all below
  Settle();
  // The hide-all below settles this promise with the default, so the callback asks for Info while
  // windows are still being hidden. The request has to wait its turn, or the same hide-all would
  // sweep Info away.
  result->Done([this](bool) { manager->Show<InfoPopUp>(); });
  manager->HideAll();
  Settle();
  EXPECT_EQ(ValueOf(result), std::optional<bool>(false));
  EXPECT_EQ(Stack(), "InfoPopUp");
  EXPECT_EQ(ShownSet(), "InfoPopUp");
}
}  // namespace

namespace {
TEST_F(WindowResultTest, EachOpenerGetsItsOwnPromiseWhenAHookOpensTheWindowAgain) {
  ASSERT_NE(Boot(), nullptr);
  Ref<Corvane::Core::IPromise<bool>> second;
  // Runs when the window logs this hook, so the second Show is called from within the first one.
  HookLog::Next("ConfirmPopUp OnStartShowing") = [this, &second] { second = manager->Show<ConfirmPopUp, bool>(); };
  Ref<Corvane::Core::IPromise<bool>> first = manager->Show<ConfirmPopUp, bool>();
  // The manager is idle, so the first Show starts at once and the hook has already run by the time
  // it returns.
  ASSERT_TRUE(second);
  EXPECT_NE(first.Get(), second.Get());
  // The outer Show must return the promise it made itself, not the newer one that replaced it
  // meanwhile.
  EXPECT_EQ(ValueOf(first), std::optional<bool>(false));  // replaced while pending
  Settle();
  Get<ConfirmPopUp>()->Answer(true);
  EXPECT_EQ(ValueOf(second), std::optional<bool>(true));
}
}  // namespace
