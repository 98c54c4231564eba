/*
 * Runs the cloud account window: login, logout, renaming and downloading a save. Init wires the
 * buttons once, and each showing picks the login or profile panel from the manager passed in the
 * arguments. An action turns the loading state on, starts a promise and finishes in a callback
 * that restores the buttons, hides the window or reports an error. Callbacks hold an ObjectRef to
 * the window instead of a bare pointer and check it first, because the window may be gone when the
 * answer comes. A downloaded save is offered in a popup before it is passed on.
 */
#include "ui/account/CloudManagerWindow.h"

#include <string>

#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudProfile.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/account/SyncCloudSaveWindowPopUp.h"
#include "ui/messages/EnterTextArgs.h"
#include "ui/messages/EnterTextWindow.h"
#include "ui/messages/LocalizedTexts.h"
#include "ui/messages/PopUpWindow.h"
#include "ui/windows/WindowsManager.h"

namespace Corvane::Utils::UI {
namespace {
// These names become part of the error text, so changing one changes what the popup is given.
// There is no default case, which lets a compiler warn about an enumerator that is not handled.
const char* ResultName(Core::CloudActionResult result) {
  switch (result) {
    case Core::CloudActionResult::Success:
      return "Success";
    case Core::CloudActionResult::AccountNotFound:
      return "AccountNotFound";
    case Core::CloudActionResult::ServiceUnavailable:
      return "ServiceUnavailable";
    case Core::CloudActionResult::UnknownError:
      return "UnknownError";
    case Core::CloudActionResult::Timeout:
      return "Timeout";
    case Core::CloudActionResult::NewAccountCreated:
      return "NewAccountCreated";
  }
  // Reached only by a value outside the listed enumerators, which is then reported as an unknown
  // error.
  return "UnknownError";
}
}  // namespace

void CloudManagerWindow::Init(Windows::WindowsManager* windowsManager) {
  WindowWithArgs::Init(windowsManager);
  Bind(playNowButton, &CloudManagerWindow::OnPlayNowClick);
  Bind(loginToFacebookButton, &CloudManagerWindow::OnLoginToFacebookButtonClick);
  Bind(downloadCloudSaveButton, &CloudManagerWindow::OnDownloadCloudSaveClick);
  Bind(logoutButton, &CloudManagerWindow::OnLogoutClick);
  Bind(connectButton, &CloudManagerWindow::OnConnectClick);
  Bind(changeNameButton, &CloudManagerWindow::OnChangeNameClick);
  SetLoading(false);
}

void CloudManagerWindow::Bind(const engine::ObjectRef<engine::Button>& button, void (CloudManagerWindow::*handler)()) {
  // A button that is not assigned is skipped, so a layout may leave some out. The window is passed
  // as the listener's owner, and the lambda turns the member pointer into a plain call.
  if (button.Get() != nullptr) button->OnClick().AddListener(this, [this, handler] { (this->*handler)(); });
}

void CloudManagerWindow::OnStartShowing(const Args& args) {
  // An earlier showing may have ended in the loading state, so it is cleared before a panel is
  // chosen.
  SetLoading(false);
  // A missing manager counts as logged out and leads to the login panel.
  const bool loggedIn = args.Manager != nullptr && args.Manager->LoggedIn();
  SetShown(profilePanel, loggedIn);
  SetShown(loginPanel, !loggedIn);
  if (loggedIn) FillProfileInfo();
}

void CloudManagerWindow::SetLoading(bool loading) {
  SetShown(loadingPanel, loading);
  // The loading mark and the button containers are opposites: while one is visible, the others are
  // hidden, which keeps the user from starting a second action.
  for (const auto& container : buttonsContainers) SetShown(container, !loading);
}

void CloudManagerWindow::FillProfileInfo() {
  Core::ICloudAuthentication* manager = Arguments().Manager;
  if (manager == nullptr) return;
  // Logged in and connected are separate states. A user who is logged in but offline sees the
  // profile with the "#offline" status and the connect button.
  const bool loggedIn = manager->LoggedIn();
  const bool connected = manager->Connected().Value();
  const Core::ICloudProfile* profile = manager->Profile();
  // Without a profile the name is cleared, so the name of an earlier account does not stay on
  // screen.
  if (profileNameText.Get() != nullptr) profileNameText->SetText(profile != nullptr ? profile->DisplayName() : "");
  if (connectionStatusText.Get() != nullptr) {
    Windows::LocalizedTexts::Set(connectionStatusText.Get(), connected ? "#online" : "#offline");
    connectionStatusText->SetColor(connected ? onlineStatusColor : offlineStatusColor);
  }
  SetShown(connectButton, !connected);
  // This reference is neither to a plain Button nor to a GameObject, the two kinds SetShown
  // accepts, so the null check is written out.
  if (linkFacebookButton.Get() != nullptr) linkFacebookButton->GetGameObject()->SetActive(loggedIn);
  SetShown(downloadCloudSaveButton, loggedIn);
}

void CloudManagerWindow::ShowError(Core::CloudActionResult result) {
  // Loading ends before the popup is requested, so the buttons come back even when there is no
  // window manager to show it.
  SetLoading(false);
  // The result is turned into a key: Timeout becomes "#Timeout".
  if (Manager() != nullptr) Manager()->Show<Windows::PopUpWindow, std::string>(std::string("#") + ResultName(result));
}

void CloudManagerWindow::OnPlayNowClick() {
  Core::ICloudAuthentication* manager = Arguments().Manager;
  if (manager == nullptr) return;
  SetLoading(true);
  engine::ObjectRef<CloudManagerWindow> self(this);
  manager->LoginWithDeviceId()->Done([self](const Core::CloudActionResult&) {
    if (self.Get() != nullptr) self->Hide();
  });
}

void CloudManagerWindow::OnConnectClick() {
  Core::ICloudAuthentication* manager = Arguments().Manager;
  if (manager == nullptr) return;
  SetShown(connectButton, false);
  SetLoading(true);
  engine::ObjectRef<CloudManagerWindow> self(this);
  // The promise is kept in a local so that both handlers hang on one login; calling Login() again
  // for the second would start another.
  Core::Ref<Core::IPromise<Core::CloudActionResult>> login = manager->Login();
  login->Done([self](const Core::CloudActionResult& result) {
    if (self.Get() == nullptr) return;
    self->SetLoading(false);
    // The button is shown again first and FillProfileInfo decides last. After a successful
    // connection it hides the button; if the manager is still offline, the button stays for
    // another try.
    SetShown(self->connectButton, true);
    if (result != Core::CloudActionResult::Success) self->ShowError(result);
    self->FillProfileInfo();
  });
  // A rejected promise carries no result code, so it is reported as UnknownError.
  login->Catch([self](const Core::Error&) {
    if (self.Get() == nullptr) return;
    SetShown(self->connectButton, true);
    self->ShowError(Core::CloudActionResult::UnknownError);
    self->SetLoading(false);
    self->FillProfileInfo();
  });
}

void CloudManagerWindow::OnLogoutClick() {
  if (Arguments().Manager == nullptr) return;
  Arguments().Manager->Logout();
  // Runs the opening steps again with the same arguments, which swaps the profile panel for the
  // login panel once the manager reports being logged out.
  OnStartShowing(Arguments());
}

void CloudManagerWindow::OnLoginToFacebookButtonClick() {
  Core::IFacebookCloudAuthentication* facebook = Arguments().Facebook;
  if (facebook == nullptr) return;
  SetLoading(true);
  engine::ObjectRef<CloudManagerWindow> self(this);
  facebook->Login()->Done([self](const Core::CloudActionResult& result) {
    if (self.Get() == nullptr) return;
    if (result == Core::CloudActionResult::Success) {
      self->Hide();
    } else {
      self->ShowError(result);
    }
  });
}

void CloudManagerWindow::OnChangeNameClick() {
  Core::ICloudAuthentication* manager = Arguments().Manager;
  // Renaming needs a live connection as well as a manager, and a window manager to show the entry
  // window.
  if (manager == nullptr || !manager->Connected().Value() || Manager() == nullptr) return;
  Windows::EnterTextArgs entry;
  entry.characherLimit = kNameCharacterLimit;
  entry.minCharsAmount = kNameMinimumCharacters;
  entry.originalText = manager->Profile() != nullptr ? manager->Profile()->DisplayName() : "";
  entry.titleKey = "#enter_name";
  engine::ObjectRef<CloudManagerWindow> self(this);
  Manager()->Show<Windows::EnterTextWindow, Windows::EnterTextArgs, std::string>(entry)->Done(
      [self](const std::string& name) {
        // Closed without an answer, the entry window answers with an empty text: no name to set.
        if (self.Get() == nullptr || name.empty() || self->Arguments().Manager == nullptr) return;
        // Loading starts only after a name was entered, so cancelling leaves the window as it was.
        self->SetLoading(true);
        self->Arguments().Manager->SetDisplayName(name)->Done([self](const Core::SetDisplayNameResult&) {
          // The result is not looked at: in either case the opening steps end the loading state
          // and read the name from the profile again.
          if (self.Get() != nullptr) self->OnStartShowing(self->Arguments());
        });
      });
}

void CloudManagerWindow::OnDownloadCloudSaveClick() {
  Core::ICloudAuthentication* manager = Arguments().Manager;
  if (manager == nullptr) return;
  SetLoading(true);
  const CloudSaveType type = Arguments().CloudSaveType;
  // Without a record type there is nothing to ask the server for, so the action stops before any
  // request is made.
  if (type.Record() == nullptr) {
    SetLoading(false);
    ShowError(Core::CloudActionResult::UnknownError);
    return;
  }
  engine::ObjectRef<CloudManagerWindow> self(this);
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> download = manager->DownloadSaveData(*type.Record());
  // The type is captured by value, so the reply is read with the type it was requested with, even
  // if the window's arguments have changed since.
  download->Done([self, type](const std::shared_ptr<void>& record) {
    if (self.Get() == nullptr) return;
    // The download arrives as an untyped pointer, and View gives it back as an ICloudSave. An
    // empty result is treated as a failed download.
    const std::shared_ptr<Core::ICloudSave> save = type.View(record);
    if (!save) {
      self->SetLoading(false);
      self->ShowError(Core::CloudActionResult::UnknownError);
      return;
    }
    self->ShowCloudSaveInfo(save);
    self->SetLoading(false);
  });
  download->Catch([self](const Core::Error&) {
    if (self.Get() == nullptr) return;
    self->SetLoading(false);
    self->ShowError(Core::CloudActionResult::UnknownError);
  });
}

void CloudManagerWindow::ShowCloudSaveInfo(const std::shared_ptr<Core::ICloudSave>& save) {
  if (Manager() == nullptr) return;
  engine::ObjectRef<CloudManagerWindow> self(this);
  // The callback shares ownership of the save, so it stays alive for as long as the popup waits
  // for an answer. It is passed on only if the user confirms and the arguments carry a handler.
  Manager()->Show<SyncCloudSaveWindowPopUp, std::shared_ptr<Core::ICloudSave>, bool>(save)->Done(
      [self, save](const bool& confirmed) {
        if (confirmed && self.Get() != nullptr && self->Arguments().OnSyncCloudSave)
          self->Arguments().OnSyncCloudSave(save);
      });
}

// Both overloads ignore an unassigned reference. They must stay static, because callbacks that
// capture only the ObjectRef call them without an object.
void CloudManagerWindow::SetShown(const engine::ObjectRef<engine::Button>& button, bool shown) {
  if (button.Get() != nullptr) button->GetGameObject()->SetActive(shown);
}

void CloudManagerWindow::SetShown(const engine::ObjectRef<engine::GameObject>& object, bool shown) {
  if (object.Get() != nullptr) object->SetActive(shown);
}

void CloudManagerWindow::Describe(engine::FieldVisitor& visitor) {
  // The base class describes its own fields first. The visitor receives the strings below and not
  // the C++ names, so renaming a member leaves its described name unchanged until the string is
  // changed too.
  WindowWithArgs::Describe(visitor);
  visitor.Field("loadingPanel", loadingPanel);
  visitor.Field("loginPanel", loginPanel);
  visitor.Field("profilePanel", profilePanel);
  visitor.Field("buttonsContainers", buttonsContainers);
  visitor.Field("playNowButton", playNowButton);
  visitor.Field("logoutButton", logoutButton);
  visitor.Field("loginToFacebookButton", loginToFacebookButton);
  visitor.Field("downloadCloudSaveButton", downloadCloudSaveButton);
  visitor.Field("connectButton", connectButton);
  visitor.Field("changeNameButton", changeNameButton);
  visitor.Field("linkFacebookButton", linkFacebookButton);
  visitor.Field("connectionStatusText", connectionStatusText);
  visitor.Field("profileNameText", profileNameText);
  visitor.Field("onlineStatusColor", onlineStatusColor);
  visitor.Field("offlineStatusColor", offlineStatusColor);
}
}  // namespace Corvane::Utils::UI
