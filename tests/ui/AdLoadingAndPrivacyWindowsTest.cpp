/*
 * Drives the ad loading window and the privacy window through the window manager and checks the
 * boolean promise each show returns. The ad tests use a fake ads manager that either answers from
 * a script or leaves the request open in `held` for the test to resolve. Time is counted in frames
 * of 1/60 s, so waits are asserted as frame counts. The later tests write their own asset folder
 * and boot from it, to see templates refused or run without animation time.
 */
#include "FakeAdsManager.h"
#include "ShippedWindowsFixture.h"
#include "engine/canvas/Button.h"
#include "engine/core/Time.h"
#include "engine/diagnostics/LogLevel.h"
#include "ui/ads/AdLoadingWindow.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/privacy/PrivacyPolicyWindow.h"
#include "ui/widgets/SimpleToggle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using namespace ui_tests;
using Corvane::Core::IPromise;
using Corvane::Core::PromiseState;
using Corvane::Core::Ref;
using Corvane::Core::RewardedShowResult;
using namespace Corvane::Windows;

namespace {
class AdLoadingWindowTest : public ShippedWindowsFixture {
 protected:
  /// The ads module's own arguments: the shipped retry settings.
  AdLoadingWindow::Args Args() {
    // The retry count and delay are left at their defaults, which the frame and request counts in
    // the tests below rely on.
    AdLoadingWindow::Args args;
    args.placementId = "general_ad";
    args.adsManager = &ads;
    return args;
  }

  Ref<IPromise<bool>> Open() { return manager->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(Args()); }

  /// Runs frames until the promise settles (at most `limit`).
  void RunUntilSettled(const Ref<IPromise<bool>>& result, int limit = 1200) {
    // The limit turns a promise that never settles into a failed assertion instead of a hang. 1200
    // frames are 20 seconds; the longest case needs a little over 630, which is 30 before the
    // first request and five waits of 120.
    for (int i = 0; i < limit && result->CurrentState() == PromiseState::Pending; ++i) Step();
  }

  void RunUntilRequests(std::size_t count, int limit = 600) {
    // Reaching the limit is not reported here, so a test that depends on the count has to check it
    // itself.
    for (int i = 0; i < limit && ads.requestFrames.size() < count; ++i) Step();
  }

  FakeAdsManager ads;
};

// `NotReady` and `Error` both lead to another try, while `Success` and `Canceled` end the show at
// once. Six requests are the most one show makes, the first and five retries, and the error
// message appears when those run out but not after a cancel.
TEST_F(AdLoadingWindowTest, RetriesOnRealTimeUntilAnAdvertAnswersOrTheAttemptsRunOut) {
  using R = RewardedShowResult;
  struct Case {
    const char* name;
    std::vector<R> results;
    bool expected;
    bool errorShown;
  };
  const std::vector<Case> cases = {
      {"watched at once", {R::Success}, true, false},
      {"watched after five retries",
       {R::NotReady, R::NotReady, R::Error, R::NotReady, R::NotReady, R::Success},
       true,
       false},
      {"never ready", {R::NotReady, R::NotReady, R::NotReady, R::NotReady, R::NotReady, R::NotReady}, false, true},
      {"cancelled on a retry", {R::Error, R::Canceled}, false, false},
  };
  // Real time: the game is paused while the advert loads.
  engine::Time::SetTimeScale(0.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fake is shared by all cases, so its script and recorded frames are renewed for each one.
    ads.script.assign(c.results.begin(), c.results.end());
    ads.requestFrames.clear();
    const std::int64_t shownAt = engine::Time::FrameCount();
    Ref<IPromise<bool>> result = Open();
    RunUntilSettled(result);
    ASSERT_EQ(ValueOf(result), std::optional<bool>(c.expected));

    // As many requests as scripted results: fewer would mean the window gave up early, more that
    // it went on after its final answer.
    ASSERT_EQ(ads.requestFrames.size(), c.results.size());
    EXPECT_TRUE(ads.script.empty());
    // 30 frames are half a second.
    EXPECT_GE(ads.requestFrames.front() - shownAt, 30) << "the first request waits for the show animation";
    for (std::size_t i = 1; i < ads.requestFrames.size(); ++i) {
      // Two seconds are 120 frames of 1/60 s; the one frame of tolerance allows for rounding in
      // the summed frame times.
      EXPECT_NEAR(ads.requestFrames[i] - ads.requestFrames[i - 1], 120, 1) << "two seconds of real time apart";
    }
    EXPECT_EQ(ads.placements.back(), "general_ad");
    // The promise settles before the window has finished hiding, so the frames run on before
    // visibility is checked.
    Settle();
    EXPECT_FALSE(Get<AdLoadingWindow>()->IsShown());
    EXPECT_EQ(Get<PopUpWindow>()->IsShown(), c.errorShown);
    if (c.errorShown) {
      EXPECT_EQ(TextOf<PopUpWindow>("Panel/Message"), Localized("generic_error"));
    }
    // Closes the error pop-up that a failed case leaves open, so it cannot count as shown in the
    // next one.
    manager->HideAll();
    Settle();
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdLoadingWindowTest, AWindowHiddenDuringARetryWaitAsksNoMoreAndAnswersFalse) {
  ads.script = {RewardedShowResult::NotReady};
  Ref<IPromise<bool>> result = Open();
  RunUntilRequests(1);
  // Ten frames into the 120-frame wait, so the window is hidden while a retry is still due.
  Step(10);
  manager->HideAll();
  Settle();
  EXPECT_EQ(ValueOf(result), std::optional<bool>(false));
  // 300 frames cover more than two retry waits, enough for a retry that was not cancelled to show
  // up in the count.
  Step(300);
  EXPECT_EQ(ads.requestFrames.size(), 1u);
  EXPECT_FALSE(Get<PopUpWindow>()->IsShown());
}

TEST_F(AdLoadingWindowTest, OnlyTheLatestShowsAnswersCount) {
  // The first show's request is still out when the window is hidden and shown again.
  Ref<IPromise<bool>> first = Open();
  RunUntilRequests(1);
  // Keeps the first request's promise, because the second show's request will replace `ads.held`.
  Ref<Corvane::Core::Promise<RewardedShowResult>> firstRequest = ads.held;
  manager->HideAll();
  Settle();
  EXPECT_EQ(ValueOf(first), std::optional<bool>(false));

  Ref<IPromise<bool>> second = Open();
  firstRequest->Resolve(RewardedShowResult::Success);  // late: neither show takes it
  EXPECT_EQ(ValueOf(first), std::optional<bool>(false));
  EXPECT_EQ(second->CurrentState(), PromiseState::Pending);

  RunUntilRequests(2);
  // The second show must have sent its own request; otherwise `ads.held` would still be the first
  // one, which is already resolved.
  ASSERT_EQ(ads.requestFrames.size(), 2u);
  ads.held->Resolve(RewardedShowResult::Canceled);
  EXPECT_EQ(ValueOf(second), std::optional<bool>(false));
  Settle();
  EXPECT_FALSE(Get<AdLoadingWindow>()->IsShown());
  EXPECT_FALSE(Get<PopUpWindow>()->IsShown());
  // Longer than two retry waits: the cancelled second show and the abandoned first one both stay
  // quiet.
  Step(300);
  EXPECT_EQ(ads.requestFrames.size(), 2u);
}

TEST_F(AdLoadingWindowTest, TheBackKeyDoesNotCloseItAndAWatchedAdvertStillAnswersTrue) {
  Ref<IPromise<bool>> result = Open();
  // With no script the request stays open, so the window is still waiting when the back key is
  // pressed.
  RunUntilRequests(1);
  PressBack();
  Settle();
  EXPECT_TRUE(Get<AdLoadingWindow>()->IsShown());
  engine::Transform* spinner = Find(PathIn<AdLoadingWindow>("Panel/Spinner"))->GetTransform();
  const float before = spinner->LocalEulerAngles().z;
  Step(15);
  // Adding 720 keeps the value positive when the angle wraps: from 300 to 30 gives 450, and the
  // remainder by 360 is 90. A quarter turn in 15 frames is one full turn a second.
  EXPECT_NEAR(std::fmod(spinner->LocalEulerAngles().z - before + 720.0f, 360.0f), 90.0f, 1.0f) << "its spinner turns";
  ads.held->Resolve(RewardedShowResult::Success);
  // The answer is there as soon as the advert's promise resolves, before the hide has played out.
  EXPECT_EQ(ValueOf(result), std::optional<bool>(true));
  Settle();
  EXPECT_FALSE(Get<AdLoadingWindow>()->IsShown());
}

class PrivacyPolicyWindowTest : public ShippedWindowsFixture {
 protected:
  Ref<IPromise<bool>> Open(bool acceptedByDefault) {
    PrivacyPolicyWindow::Args args;
    args.acceptedByDefault = acceptedByDefault;
    args.messageBody = R"(Please read our <link="https://example.com/privacy">privacy policy</link>.)";
    Ref<IPromise<bool>> result = manager->Show<PrivacyPolicyWindow, PrivacyPolicyWindow::Args, bool>(args);
    // Taps are aimed at where a node is on the screen, so the show animation has to be over before
    // a test touches anything.
    Settle();
    return result;
  }
  bool AcceptUsable() {
    return Find(PathIn<PrivacyPolicyWindow>("Panel/Accept"))->GetComponent<engine::Button>()->IsInteractable();
  }
  bool Agreed() { return Find(PathIn<PrivacyPolicyWindow>("Panel/Agreement"))->GetComponent<SimpleToggle>()->IsOn(); }
};

TEST_F(PrivacyPolicyWindowTest, AcceptIsUsableExactlyWhileTheToggleIsOn) {
  Ref<IPromise<bool>> accepted = Open(true);
  // The link tag in the message body is markup and must not appear in the text shown.
  EXPECT_EQ(TextOf<PrivacyPolicyWindow>("Panel/Policy"), "Please read our privacy policy.");
  EXPECT_TRUE(Agreed());
  EXPECT_TRUE(AcceptUsable());

  ASSERT_TRUE(Tap(PathIn<PrivacyPolicyWindow>("Panel/Agreement")));
  EXPECT_FALSE(AcceptUsable());
  // `Tap` returns true once the node is found, whether or not the button reacts, so the proof that
  // the press was ignored is in the pending promise and the open window below.
  ASSERT_TRUE(Tap(PathIn<PrivacyPolicyWindow>("Panel/Accept")));
  Settle();
  EXPECT_EQ(accepted->CurrentState(), PromiseState::Pending);
  EXPECT_TRUE(Get<PrivacyPolicyWindow>()->IsShown());

  // This second tap turns the toggle back on, after which the same Accept button gives the answer.
  ASSERT_TRUE(Tap(PathIn<PrivacyPolicyWindow>("Panel/Agreement")));
  ASSERT_TRUE(Tap(PathIn<PrivacyPolicyWindow>("Panel/Accept")));
  EXPECT_EQ(ValueOf(accepted), std::optional<bool>(true));
  Settle();
  EXPECT_FALSE(Get<PrivacyPolicyWindow>()->IsShown());

  // Shown again off by default: the preset wins over the last tap, and the only ways out are the two answers.
  Ref<IPromise<bool>> denied = Open(false);
  EXPECT_FALSE(Agreed());
  EXPECT_FALSE(AcceptUsable());
  PressBack();
  TapCover();
  Settle();
  EXPECT_TRUE(Get<PrivacyPolicyWindow>()->IsShown());
  EXPECT_EQ(denied->CurrentState(), PromiseState::Pending);
  // Deny works with the toggle off; it does not depend on the agreement as Accept does.
  ASSERT_TRUE(Tap(PathIn<PrivacyPolicyWindow>("Panel/Deny")));
  EXPECT_EQ(ValueOf(denied), std::optional<bool>(false));
  Settle();
  EXPECT_FALSE(Get<PrivacyPolicyWindow>()->IsShown());
}

/// An assets folder of its own: a test manager and the given window templates.
class OwnWindowsTest : public WindowsFixture {
 protected:
  // The folder is deleted and rebuilt on each call, so templates from an earlier pass of the same
  // test cannot be picked up by the next boot.
  void WriteWindows(const std::string& managerName, const std::vector<std::pair<std::string, std::string>>& windows) {
    const std::filesystem::path root = std::filesystem::path(Platform().PersistentDataPath()) / "assets";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Modules");
    std::filesystem::create_directories(root / "Windows");
    std::filesystem::copy_file(
        std::filesystem::path(LEAPRUN_SOURCE_DIR) / "tests/ui/assets/Modules" / (managerName + ".json"),
        root / "Modules" / (managerName + ".json"));
    // The stream is a temporary, so each file is flushed and closed at the end of its statement,
    // before `UseAssets` points at the folder.
    for (const auto& [name, json] : windows) std::ofstream(root / "Windows" / (name + ".json")) << json;
    UseAssets(root);
  }

  // Returns the file's whole text, or an empty string if it cannot be opened.
  static std::string Shipped(const std::string& name) {
    std::ifstream file(std::filesystem::path(LEAPRUN_SOURCE_DIR) / "assets/Windows" / (name + ".json"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // The smallest template that has the window's component and a child carrying a `WindowCover`,
  // one of the two extra ways to close a window.
  static std::string WithCover(const std::string& type) {
    return R"({"$type": "Template", "name": ")" + type + R"(", "rect": {}, "components": [{"type": ")" + type +
           R"("}], "children": [{"name": "Cover", "rect": {}, "components": [{"type": "Image"}, {"type": "WindowCover"}]}]})";
  }
  // The other way out: the `closeButton` field names the child "Close", which holds a button.
  static std::string WithCloseButton(const std::string& type) {
    return R"({"$type": "Template", "name": ")" + type + R"(", "rect": {}, "components": [{"type": ")" + type +
           R"(", "fields": {"closeButton": "Close"}}], "children": [{"name": "Close", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}]})";
  }

  void ExpectRefused(const std::string& name) {
    // Compared with the logged text, tags included, so a change to the manager's wording has to be
    // made here too.
    const std::string message = "Window <b>" + name + "</b> not initialized! Exception was thrown. Ignoring...";
    EXPECT_TRUE(Logs().Contains(engine::LogLevel::Error, message)) << name;
  }
};

TEST_F(OwnWindowsTest, AWayOutOtherThanTheAnswerIsRefused) {
  // The two passes swap the cover and the close button between the windows, so two boots cover all
  // four combinations.
  for (const bool coverOnAdLoading : {true, false}) {
    SCOPED_TRACE(coverOnAdLoading ? "cover on the ad window" : "cover on the privacy window");
    WriteWindows("WindowsManager", {{"AdLoadingWindow", coverOnAdLoading ? WithCover("AdLoadingWindow")
                                                                         : WithCloseButton("AdLoadingWindow")},
                                    {"PrivacyPolicyWindow", coverOnAdLoading ? WithCloseButton("PrivacyPolicyWindow")
                                                                             : WithCover("PrivacyPolicyWindow")}});
    // The manager itself still boots: a refused window is logged and left out without stopping the
    // rest.
    ASSERT_NE(Boot(), nullptr);
    ExpectRefused("AdLoadingWindow");
    ExpectRefused("PrivacyPolicyWindow");
    EXPECT_EQ(Get<AdLoadingWindow>(), nullptr);
    EXPECT_EQ(Get<PrivacyPolicyWindow>(), nullptr);
    // Undoes the boot so the next pass can start afresh. The log is cleared as well, or the first
    // pass's errors would satisfy `ExpectRefused` in the second.
    WindowsTestApp::Unload();
    Corvane::Core::App<>::ResetForTests();
    Logs().Clear();
  }
}

TEST_F(OwnWindowsTest, AFullScreenAdWindowWithAnimationsOfNoLengthKeepsTheAnswerThroughItsHide) {
  // The hide of a full-screen window ends inside the window's own request for it, before the answer is given.
  std::string fullScreen = Shipped("AdLoadingWindow");
  const std::string type = R"("type": "AdLoadingWindow")";
  // Adds the field right after the component's type in the shipped template. If that text is ever
  // formatted differently, `find` returns `npos` and `replace` throws, so the test fails instead
  // of running with an ordinary window.
  fullScreen.replace(fullScreen.find(type), type.size(), type + R"(, "fields": {"isFullScreen": true})");
  WriteWindows("InstantWindowsManager", {{"AdLoadingWindow", fullScreen}, {"PopUpWindow", Shipped("PopUpWindow")}});
  ASSERT_NE(Boot("Modules/InstantWindowsManager"), nullptr);
  FakeAdsManager ads;
  ads.script = {RewardedShowResult::Success};
  AdLoadingWindow::Args args;
  args.adsManager = &ads;
  Ref<IPromise<bool>> result = manager->Show<AdLoadingWindow, AdLoadingWindow::Args, bool>(args);
  // A few frames are enough here because neither the show nor the hide takes any time.
  Step(3);
  EXPECT_EQ(ads.requestFrames.size(), 1u);
  EXPECT_EQ(result->CurrentState(), PromiseState::Resolved);
  std::optional<bool> value;
  // The promise is already resolved, so the callback runs inside `Done` and `value` is filled
  // before the next line reads it.
  result->Done([&value](const bool& watched) { value = watched; });
  EXPECT_EQ(value, std::optional<bool>(true));
  EXPECT_FALSE(Get<AdLoadingWindow>()->IsShown());
}
}  // namespace
