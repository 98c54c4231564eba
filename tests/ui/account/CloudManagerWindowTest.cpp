/*
 * Drives the cloud account window through fake account modules and checks the panels, texts and
 * pop-ups it shows. A test sets the fake profile and connection, opens the window, clicks, and
 * then resolves or rejects the promise which that click made the fake create. The click therefore
 * has to come first, because the promise to settle does not exist before it. `Settle()` runs
 * before a check that depends on a window having been shown or hidden, while the loading panel is
 * checked straight after the click or the promise.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AccountFixture.h"
#include "core/interfaces/ICloudSave.h"
#include "core/interfaces/IServerTime.h"
#include "core/promises/Error.h"
#include "engine/canvas/InputField.h"
#include "engine/json/JsonRecord.h"
#include "ui/account/CloudManagerWindow.h"
#include "ui/account/CloudSaveValueDescription.h"
#include "ui/account/SyncCloudSaveWindowPopUp.h"
#include "ui/lists/ElementSet.h"
#include "ui/messages/EnterTextWindow.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/utils/UIExtentions.h"

using namespace ui_tests;
using Corvane::Core::SetDisplayNameResult;
using Corvane::Utils::UI::CloudManagerWindow;
using Corvane::Utils::UI::CloudSaveType;
using Corvane::Utils::UI::SyncCloudSaveWindowPopUp;
using Corvane::Windows::EnterTextWindow;
using Corvane::Windows::PopUpWindow;

namespace {
/// A game's save record as the cloud keeps it.
class TestSave final : public Corvane::Core::ICloudSave {
 public:
  // The order of the pairs matters: the sync pop-up is expected to list its rows as coins, then
  // stage. `savedAt` is left out because it reaches the window through `SaveTimestamp()`.
  std::vector<std::pair<std::string, std::string>> GetValuesDescription() const override {
    return {{"#coins", std::to_string(coins)}, {"#stage", std::to_string(stage)}};
  }
  // Counted in seconds on the server's clock, so a save stamped `now - 90` is expected to read as
  // 90 seconds old.
  std::int64_t SaveTimestamp() const override { return savedAt; }

  int coins = 0;
  int stage = 0;
  std::int64_t savedAt = 0;
  ENGINE_RECORD(TestSave, coins, stage, savedAt)
};

class CloudManagerWindowTest : public AccountFixture {
 protected:
  void SetUp() override { BootWith(); }

  /// Opens the window on the fake modules; confirmed saves go to `synced`.
  CloudManagerWindow* Open() {
    CloudManagerWindow::Args args;
    // The window gets plain pointers to the fakes, so the fixture has to keep both modules alive
    // while the window can still use them.
    args.Manager = cloud.get();
    args.Facebook = linking.get();
    args.CloudSaveType = CloudSaveType::Of<TestSave>();
    // Stores the pointer itself, which lets a test check that the very save it resolved comes
    // back.
    args.OnSyncCloudSave = [this](const std::shared_ptr<Corvane::Core::ICloudSave>& save) { synced.push_back(save); };
    manager->Show<CloudManagerWindow, CloudManagerWindow::Args>(args);
    Settle();
    return Get<CloudManagerWindow>();
  }
  // Sets the state directly, so no login call is recorded and no login event is raised. The
  // profile goes in before the connection changes, so a handler of that change already finds it.
  void LogIn(bool connected) {
    cloud->profile = std::make_shared<FakeCloudProfile>("Runner");
    cloud->SetConnected(connected);
  }
  bool Shown(const std::string& inside) { return Active<CloudManagerWindow>("Panel/" + inside); }
  std::string Text(const std::string& inside) { return TextOf<CloudManagerWindow>("Panel/" + inside); }
  engine::Color StatusColor() {
    return Find(PathIn<CloudManagerWindow>("Panel/Buttons/Profile/Status"))->GetComponent<engine::Text>()->GetColor();
  }
  /// The message of the pop-up window when it is shown, else "".
  std::string PopUp() {
    // Settles first, so a caller can ask right after settling a promise. A shown pop-up with an
    // empty message would also give "".
    Settle();
    return Get<PopUpWindow>()->IsShown() ? TextOf<PopUpWindow>("Panel/Message") : "";
  }

  std::vector<std::shared_ptr<Corvane::Core::ICloudSave>> synced;
};

TEST_F(CloudManagerWindowTest, ConnectOutcomesSetTheStatusAndShowTheResultsKey) {
  // A null `popUpKey` means that no pop-up may appear. With `rejects` set, `result` is not used,
  // since the promise is rejected instead of resolved.
  struct Case {
    const char* name;
    bool cachedProfile;
    bool rejects;
    CloudActionResult result;
    const char* popUpKey;
    bool online;
  };
  const std::vector<Case> cases = {
      {"success with a cached profile", true, false, CloudActionResult::Success, nullptr, true},
      {"a new account", false, false, CloudActionResult::NewAccountCreated, "#NewAccountCreated", true},
      {"a time-out while logged out", false, false, CloudActionResult::Timeout, "#Timeout", false},
      {"no such account", false, false, CloudActionResult::AccountNotFound, "#AccountNotFound", false},
      {"a rejected login", true, true, CloudActionResult::UnknownError, "#UnknownError", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A successful row leaves a profile in the fake: after "a new account" it holds "Runner", and
    // the time-out row would otherwise start logged in.
    cloud->profile.reset();
    if (c.cachedProfile) LogIn(false);
    CloudManagerWindow* window = Open();
    ASSERT_EQ(Shown("Buttons/Profile"), c.cachedProfile);
    ASSERT_EQ(Shown("Buttons/Login"), !c.cachedProfile);
    if (c.cachedProfile) {
      // A profile cached without a connection is not online.
      EXPECT_EQ(Text("Buttons/Profile/Status"), Localized("#offline"));
      EXPECT_TRUE(Shown("Buttons/Profile/Connect"));
    }

    window->OnConnectClick();
    // The promise is still pending here, so this is the one moment at which the loading panel can
    // be seen.
    EXPECT_TRUE(Shown("Loading"));
    EXPECT_FALSE(Shown("Buttons"));
    if (c.rejects) {
      // Rejecting leaves the fake's connection untouched. The row expects offline because
      // `LogIn(false)` had set it so.
      cloud->pendingLogin->Reject(Corvane::Core::MakeError("no network"));
    } else {
      cloud->FinishLogin(c.result);
    }
    EXPECT_FALSE(Shown("Loading"));
    EXPECT_EQ(PopUp(), c.popUpKey != nullptr ? Localized(c.popUpKey) : "");
    // Only a show switches the login and profile panels.
    EXPECT_EQ(Shown("Buttons/Profile"), c.cachedProfile);
    // The status text has to be right even while its panel is hidden: a new account expects
    // "#online" although the login panel is still the one shown.
    EXPECT_EQ(Text("Buttons/Profile/Status"), Localized(c.online ? "#online" : "#offline"));
    EXPECT_EQ(StatusColor(), c.online ? engine::Color(0, 1, 0, 1) : engine::Color(1, 0, 0, 1));
    // Has to hold for a button inside a hidden panel too. After the time-out the profile panel is
    // hidden, yet Connect is expected to be on.
    EXPECT_EQ(OnAt(window->GetGameObject(), "Panel/Buttons/Profile/Connect"), !c.online);
    // Closes the window so that the next row's `Open()` is a real show, which is what switches the
    // panels.
    manager->HideAll();
    Settle();
  }
}

TEST_F(CloudManagerWindowTest, ANameChangeNeedsTheConnectionAndShowsTheNewNameAfterwards) {
  LogIn(false);
  CloudManagerWindow* window = Open();
  window->OnChangeNameClick();
  Settle();
  // Without a connection the click must not even open the entry window.
  EXPECT_FALSE(Get<EnterTextWindow>()->IsShown());

  cloud->SetConnected(true);
  window->OnChangeNameClick();
  Settle();
  ASSERT_TRUE(Get<EnterTextWindow>()->IsShown());
  engine::InputField* field = Get<EnterTextWindow>()->TextField();
  EXPECT_EQ(field->GetText(), "Runner");
  EXPECT_EQ(field->CharacterLimit(), 12);
  field->SetText("Zed");
  Get<EnterTextWindow>()->OnConfirmClick();
  Settle();
  EXPECT_EQ(cloud->calls.back(), "SetDisplayName Zed");
  EXPECT_TRUE(Shown("Loading"));
  // The fake's `SetDisplayName` just records the request, so the test renames the profile itself.
  // This must precede the resolve, because the window reads the name again at that point.
  cloud->profile->name = "Zed";
  cloud->nameChange->Resolve(SetDisplayNameResult::InvalidName);  // refreshed whatever the result
  EXPECT_FALSE(Shown("Loading"));
  EXPECT_EQ(Text("Buttons/Profile/Name"), "Zed");

  // Closed without an answer, the entry window changes nothing.
  window->OnChangeNameClick();
  Settle();
  manager->Hide<EnterTextWindow>();
  Settle();
  EXPECT_EQ(cloud->calls.back(), "SetDisplayName Zed");
  // The last recorded call would look the same if "Zed" were sent again. A second request would
  // leave a pending promise and the loading panel on, so this check tells the two apart.
  EXPECT_FALSE(Shown("Loading"));
}

TEST_F(CloudManagerWindowTest, ADownloadedSaveIsAppliedOnlyWhenTheSyncIsConfirmed) {
  LogIn(true);
  CloudManagerWindow* window = Open();
  const std::int64_t now = Corvane::Core::App<>::Core()->ServerTime()->Now().Value();
  auto save = std::make_shared<TestSave>();
  save->coins = 120;
  save->stage = 4;
  save->savedAt = now - 90;

  window->OnDownloadCloudSaveClick();
  EXPECT_TRUE(Shown("Loading"));
  cloud->download->Resolve(save);
  Settle();
  ASSERT_TRUE(Get<SyncCloudSaveWindowPopUp>()->IsShown());
  EXPECT_FALSE(Shown("Loading"));
  std::vector<std::string> rows;
  for (auto* row : Find(PathIn<SyncCloudSaveWindowPopUp>("Panel/Values"))
                       ->GetComponent<Corvane::Utils::UI::ElementSet>()
                       ->GetActiveElements<Corvane::Utils::UI::CloudSaveValueDescription>()) {
    rows.push_back(row->Value().first + "=" + row->Value().second);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"#coins=120", "#stage=4"}));
  EXPECT_EQ(TextOf<SyncCloudSaveWindowPopUp>("Panel/Timestamp"),
            Localized("#saved") + " " +
                Corvane::Utils::UI::UIExtentions::ToTimeAgoString(Corvane::Utils::UI::TimeSpanFromSeconds(90),
                                                                  *Corvane::Core::App<>::Core()->Local()));
  ASSERT_TRUE(Tap(PathIn<SyncCloudSaveWindowPopUp>("Panel/Sync")));
  // No `Settle()` separates the tap from this call, so the pop-up is still closing. Two
  // confirmations must give one callback, hence a size of 1 and not 2.
  Get<SyncCloudSaveWindowPopUp>()->OnSyncCloudSaveClick();  // a second confirmation during the hide
  Settle();
  ASSERT_EQ(synced.size(), 1U);
  EXPECT_EQ(synced.front(), save);

  window->OnDownloadCloudSaveClick();
  cloud->download->Resolve(save);
  Settle();
  ASSERT_TRUE(Tap(PathIn<SyncCloudSaveWindowPopUp>("Panel/Close")));
  Settle();
  // Still 1 from the first download: closing the pop-up must not hand over the second one.
  EXPECT_EQ(synced.size(), 1U);

  window->OnDownloadCloudSaveClick();
  cloud->download->Reject(Corvane::Core::MakeError("offline"));
  EXPECT_EQ(PopUp(), Localized("#UnknownError"));
  EXPECT_FALSE(Shown("Loading"));
}

TEST_F(CloudManagerWindowTest, GuestPlayAndAFacebookLoginCloseTheWindowAndLogoutShowsTheLoginPanel) {
  CloudManagerWindow* window = Open();
  window->OnPlayNowClick();
  cloud->FinishLogin(CloudActionResult::ServiceUnavailable);  // a failed guest login closes it too
  Settle();
  EXPECT_FALSE(window->IsShown());

  Open();
  window->OnLoginToFacebookButtonClick();
  // This login is settled through the linking fake's own promise, not through `FinishLogin`, so
  // the cloud fake's profile and connection stay as they are.
  linking->login->Resolve(CloudActionResult::Timeout);
  EXPECT_EQ(PopUp(), Localized("#Timeout"));
  manager->Hide<PopUpWindow>();
  Settle();
  window->OnLoginToFacebookButtonClick();
  linking->login->Resolve(CloudActionResult::Success);
  Settle();
  EXPECT_FALSE(window->IsShown());

  // The profile must be in place before `Open()`, because the show decides which panel appears.
  LogIn(true);
  Open();
  ASSERT_TRUE(Shown("Buttons/Profile"));
  ASSERT_TRUE(Tap(PathIn<CloudManagerWindow>("Panel/Buttons/Profile/Logout")));
  EXPECT_EQ(cloud->calls.back(), "Logout");
  // Unlike a login, a logout switches the panels at once, without another show.
  EXPECT_TRUE(Shown("Buttons/Login"));
  EXPECT_FALSE(Shown("Buttons/Profile"));
}
}  // namespace
