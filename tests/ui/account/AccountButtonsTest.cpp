/*
 * Tests the connection panel and the account buttons against fake account modules, by tapping them
 * and reading their texts and active nodes. The fakes record calls and hand out logins and
 * promises that the test ends itself, so it decides when an operation succeeds or fails. BootWith
 * starts the application and can leave modules out, and MakePart puts a copy of a part on a canvas
 * of its own. The step after MakePart lets the part start before it is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountFixture.h"
#include "core/interfaces/FacebookAuthResult.h"
#include "core/promises/Error.h"
#include "engine/core/Time.h"
#include "ui/messages/PopUpWindow.h"

using namespace ui_tests;

namespace {
// RunSeconds counts 60 frames to the second and adds a half to round to the nearest frame: 4.9 s
// gives 294 frames even if the float product falls slightly below that.
class AccountButtonsTest : public AccountFixture {
 protected:
  /// Runs frames for that many seconds of real time.
  void RunSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
  std::string Status(engine::GameObject* panel) { return TextAt(panel, "Offline/Status"); }
};

TEST_F(AccountButtonsTest, ReconnectShowsConnectingUntilTheLoginEndsOrFiveSecondsOfRealTimePass) {
  struct Case {
    const char* name;
    float loginSeconds;
    float connectingSeconds;
  };
  // The display lasts as long as the login or 5 s, whichever is shorter: 1 s for the first row, 5
  // s for the second.
  const std::vector<Case> cases = {{"a login of 1 s", 1.0f, 1.0f}, {"a login of 20 s", 20.0f, 5.0f}};
  // Half speed: the cut-off counts real time, not game time.
  engine::Time::SetTimeScale(0.5f);
  BootWith();
  engine::GameObject* panel = MakePart("ConnectionPanel");
  Step();
  ASSERT_TRUE(ActiveAt(panel, "Offline"));
  ASSERT_FALSE(ActiveAt(panel, "Online"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row before ended online, so the panel is put back offline before its Reconnect button is
    // tapped.
    cloud->SetConnected(false);
    ASSERT_TRUE(Tap(PathOf(panel, "Offline/Reconnect")));
    EXPECT_EQ(Status(panel), Localized("connecting"));
    EXPECT_TRUE(ActiveAt(panel, "Offline/Spinner"));
    EXPECT_FALSE(ActiveAt(panel, "Offline/Reconnect"));

    // Stops just before the expected end, at 0.9 s or 4.9 s, to show that the display does not end
    // early.
    RunSeconds(c.connectingSeconds - 0.1f);
    EXPECT_EQ(Status(panel), Localized("connecting"));
    if (c.loginSeconds <= c.connectingSeconds) {
      RunSeconds(0.1f);
      cloud->FinishLogin(CloudActionResult::Success);
    } else {
      // Nothing ends the login here, so only the cut-off can stop the display. 4.9 s and 0.2 s
      // make 5.1 s, a little past it.
      RunSeconds(0.2f);
    }
    // Both ways out reset the offline part to its resting state, even when the login succeeded and
    // that part is no longer visible.
    EXPECT_EQ(Status(panel), Localized("connection_lost"));
    // OnAt reads the node's own switch. After the 1 s login the whole Offline part is off, and
    // ActiveAt would be false for both nodes whatever their state.
    EXPECT_TRUE(OnAt(panel, "Offline/Reconnect"));
    EXPECT_FALSE(OnAt(panel, "Offline/Spinner"));

    if (c.loginSeconds > c.connectingSeconds) {
      EXPECT_TRUE(ActiveAt(panel, "Offline"));  // the login goes on
      // The remaining 15 s of the 20 s login. Its success must still switch the panel to Online,
      // long after the connecting display gave up.
      RunSeconds(c.loginSeconds - c.connectingSeconds);
      cloud->FinishLogin(CloudActionResult::Success);
    }
    EXPECT_TRUE(ActiveAt(panel, "Online"));
    EXPECT_FALSE(ActiveAt(panel, "Offline"));
  }
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AccountButtonsTest, ALoginStartedElsewhereWhileThePanelIsOffScreenLeavesItsStatus) {
  BootWith();
  engine::GameObject* panel = MakePart("ConnectionPanel");
  Step();
  // Off while the login starts, so the panel must not show "connecting" when it comes back for an
  // attempt it did not display.
  panel->SetActive(false);
  cloud->Login();
  panel->SetActive(true);
  EXPECT_EQ(Status(panel), Localized("connection_lost"));
  cloud->Login();  // on screen now
  EXPECT_EQ(Status(panel), Localized("connecting"));
}

TEST_F(AccountButtonsTest, APanelGoneFromTheSceneHearsNoMoreOfTheAccount) {
  BootWith();
  engine::GameObject* panel = MakePart("ConnectionPanel");
  Step();
  ASSERT_EQ(cloud->LoginAttemptSubscribers(), 1U);
  engine::Object::DestroyImmediate(panel);
  // The subscription has to go inside the destroy call, with no frame in between, since the next
  // login is raised right away.
  EXPECT_EQ(cloud->LoginAttemptSubscribers(), 0U);
  cloud->Login();
  cloud->FinishLogin(CloudActionResult::Success);  // raises Connected: nothing left to reach
}

TEST_F(AccountButtonsTest, WithoutTheirModulesThePanelAndTheLinkButtonHideAndTheLoginButtonIsInert) {
  // Boots with none of the three account modules. The fakes still exist in the fixture, so the
  // test can check that nothing reached them.
  BootWith(false, false, false);
  engine::GameObject* panel = MakePart("ConnectionPanel");
  engine::GameObject* link = MakePart("LinkFacebookButton");
  engine::GameObject* login = MakePart("FacebookLoginButton");
  Step();
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_FALSE(link->ActiveSelf());
  ASSERT_TRUE(login->ActiveSelf());
  EXPECT_TRUE(Tap(PathOf(login)));
  EXPECT_EQ(TextAt(login, "Status"), "");
  // The tap itself is accepted, but no login was started on the fake.
  EXPECT_FALSE(signIn->login);
}

TEST_F(AccountButtonsTest, TheSocialButtonsSubscribeOnceHoweverOftenTheyAreActivated) {
  // Made and switched on and off before the application exists, so several lookups could be waiting for it.
  engine::GameObject* link = MakePart("LinkFacebookButton");
  engine::GameObject* login = MakePart("FacebookLoginButton");
  // Three rounds of off and on before the boot, and one more for the link button after it. If each
  // activation added a subscription, the differences at the end would be more than 1.
  for (int i = 0; i < 3; ++i) {
    link->SetActive(false);
    link->SetActive(true);
    login->SetActive(false);
    login->SetActive(true);
  }
  BootWith();
  Step();
  link->SetActive(false);
  link->SetActive(true);
  EXPECT_EQ(TextAt(link, "Content/Status"), Localized("#link_account"));
  EXPECT_EQ(TextAt(login, "Status"), Localized("#login"));
  // The shipped account window holds a link button of its own: count what leaves with these two.
  const std::size_t linkHandlers = linking->OnLogin().HandlerCount();
  // Counted before and after the destroy calls, so handlers owned by other objects cancel out.
  const std::size_t loginHandlers = signIn->LoginSubscribers();
  engine::Object::DestroyImmediate(link);
  engine::Object::DestroyImmediate(login);
  EXPECT_EQ(linkHandlers - linking->OnLogin().HandlerCount(), 1U);
  EXPECT_EQ(loginHandlers - signIn->LoginSubscribers(), 1U);
}

TEST_F(AccountButtonsTest, LinkButtonLinksAndUnlinksAndASecondTapWhileLoadingOnlyEndsTheLoadingDisplay) {
  BootWith();
  engine::GameObject* button = MakePart("LinkFacebookButton");
  Step();
  const std::string path = PathOf(button);
  ASSERT_TRUE(Tap(path));
  EXPECT_TRUE(ActiveAt(button, "Loading"));
  EXPECT_FALSE(ActiveAt(button, "Content"));
  ASSERT_TRUE(Tap(path));  // loading: only stops the display
  EXPECT_FALSE(ActiveAt(button, "Loading"));
  // Two taps but one call: the second tap neither linked again nor unlinked.
  EXPECT_EQ(linking->calls, std::vector<std::string>{"LinkAccount"});

  // The fake's state changes before the promise resolves, so the button finds the account linked
  // if it asks while handling the result. The unlink below keeps the same order.
  linking->linked = true;
  // The loading display was ended by hand, but the link was not cancelled, so its result still
  // updates the button.
  linking->link->Resolve(MakeFacebookProfile("Ann"));
  EXPECT_EQ(TextAt(button, "Content/Status"), Localized("#unlink_account"));
  EXPECT_EQ(TextAt(button, "Content/Name"), "Ann");
  EXPECT_TRUE(ActiveAt(button, "Content/Check"));

  ASSERT_TRUE(Tap(path));
  linking->linked = false;
  linking->unlink->Resolve();
  EXPECT_EQ(TextAt(button, "Content/Status"), Localized("#link_account"));
  EXPECT_EQ(TextAt(button, "Content/Name"), "");
  EXPECT_FALSE(ActiveAt(button, "Content/Check"));
  EXPECT_EQ(linking->calls, (std::vector<std::string>{"LinkAccount", "UnlinkAccount"}));
}

TEST_F(AccountButtonsTest, AFailedLinkShowsItsMessageAndEndsTheLoadingDisplay) {
  BootWith();
  engine::GameObject* button = MakePart("LinkFacebookButton");
  Step();
  ASSERT_TRUE(Tap(PathOf(button)));
  // The error carries a localization key, and the pop-up must show the text for that key, not the
  // key itself.
  linking->link->Reject(Corvane::Core::MakeError("facebook_link_failed"));
  // Gives the message pop-up the frames it needs to open.
  Settle();
  EXPECT_FALSE(ActiveAt(button, "Loading"));
  EXPECT_TRUE(ActiveAt(button, "Content"));
  ASSERT_TRUE(Get<Corvane::Windows::PopUpWindow>()->IsShown());
  EXPECT_EQ(TextOf<Corvane::Windows::PopUpWindow>("Panel/Message"), Localized("facebook_link_failed"));
}

TEST_F(AccountButtonsTest, LoginButtonSignsInAndOut) {
  // Set before the boot, so the button finds a signed-in profile when it starts and offers the
  // logout first.
  signIn->profile = MakeFacebookProfile("Bo");
  BootWith();
  engine::GameObject* button = MakePart("FacebookLoginButton");
  Step();
  EXPECT_EQ(TextAt(button, "Status"), Localized("#logout"));
  EXPECT_EQ(TextAt(button, "Name"), "Bo");
  const std::string path = PathOf(button);
  // Signing out is done when the tap returns: there is no promise to resolve and no frame to wait
  // for.
  ASSERT_TRUE(Tap(path));
  EXPECT_EQ(TextAt(button, "Status"), Localized("#login"));
  EXPECT_FALSE(ActiveAt(button, "Check"));

  ASSERT_TRUE(Tap(path));
  // A result without SetSuccess counts as a failed login, so the button keeps offering the login.
  Corvane::Core::FacebookAuthResult failed;
  signIn->login->Resolve(failed);
  EXPECT_EQ(TextAt(button, "Status"), Localized("#login"));

  // The failed attempt is over, so another tap starts a new one, and this time the result brings
  // success and a profile.
  ASSERT_TRUE(Tap(path));
  Corvane::Core::FacebookAuthResult success;
  success.SetSuccess(true);
  success.SetProfile(MakeFacebookProfile("Cy"));
  signIn->login->Resolve(success);
  EXPECT_EQ(TextAt(button, "Status"), Localized("#logout"));
  EXPECT_EQ(TextAt(button, "Name"), "Cy");
  EXPECT_TRUE(ActiveAt(button, "Check"));
}

TEST_F(AccountButtonsTest, TheRewardsButtonOpensTheWebInterface) {
  BootWith();
  engine::GameObject* button = MakePart("CloudAuthButton");
  Step();
  ASSERT_TRUE(Tap(PathOf(button)));
  // Compares the whole list of calls, so the tap must have made this call once and no other
  // recorded one, such as a login.
  EXPECT_EQ(cloud->calls, std::vector<std::string>{"OpenWebInterface"});
}
}  // namespace
