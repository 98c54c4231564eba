/*
 * Links and unlinks a Facebook profile on the backend account and shows which of the two applies.
 * After start-up the button finds its module, subscribes to logins and draws the current link
 * state; each later login draws it again. A tap swaps the content for the loading icon, picks link
 * or unlink from the module's state at that moment, and lets the promise's outcome bring the
 * content back.
 */
#include "ui/account/LinkFacebookButton.h"

#include "core/app/App.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "core/interfaces/IWindowsManager.h"
#include "core/promises/Error.h"
#include "engine/assets/FieldVisitor.h"
#include "engine/diagnostics/Log.h"
#include "ui/messages/LocalizedTexts.h"
#include "ui/messages/PopUpWindow.h"

namespace Corvane::Utils::UI {
void LinkFacebookButton::OnEnable() {
  if (facebook != nullptr || lookupPending) return;
  // Raised before the callback is registered, so that a callback run at once would still leave it
  // cleared.
  lookupPending = true;
  engine::ObjectRef<LinkFacebookButton> self(this);
  Core::App<>::InitPromise()->Done([self] {
    if (self.Get() == nullptr) return;
    self->lookupPending = false;
    self->Bind();
  });
}

void LinkFacebookButton::Bind() {
  Core::IApp* app = Core::App<>::Core();
  facebook = app != nullptr ? app->GetModule<Core::IFacebookCloudAuthentication>() : nullptr;
  if (facebook == nullptr) {
    GetGameObject()->SetActive(false);
    return;
  }
  engine::ObjectRef<LinkFacebookButton> self(this);
  loggedIn = facebook->OnLogin().SubscribeScoped([self] {
    if (self.Get() != nullptr) self->CloudManager_OnLogin();
  });
  // Draws the state by hand the first time, since a login may have happened before the
  // subscription.
  CloudManager_OnLogin();
}

void LinkFacebookButton::CloudManager_OnLogin() {
  SetLoading(false);
  if (facebook != nullptr && facebook->IsLinked()) {
    SetLinked(facebook->Profile());
  } else {
    SetUnlinked();
  }
}

void LinkFacebookButton::SetLoading(bool loading) {
  if (loadingIcon.Get() != nullptr) loadingIcon->SetActive(loading);
  if (contentRoot.Get() != nullptr) contentRoot->SetActive(!loading);
}

// The icon's own active flag is the loading state; no separate field holds it. `ActiveSelf`
// ignores the parents, so hiding the window around the button does not change the answer. With no
// icon assigned the answer is false.
bool LinkFacebookButton::Loading() const { return loadingIcon.Get() != nullptr && loadingIcon->ActiveSelf(); }

void LinkFacebookButton::SetLinked(const std::shared_ptr<Core::FacebookProfile>& profile) {
  SetLoading(false);
  if (statusCheckmark.Get() != nullptr) statusCheckmark->SetActive(true);
  Windows::LocalizedTexts::Set(statusText.Get(), "#unlink_account");
  profileName.Show(nameText.Get(), profile);
}

void LinkFacebookButton::SetUnlinked() {
  SetLoading(false);
  profileName.Clear(nameText.Get());
  Windows::LocalizedTexts::Set(statusText.Get(), "#link_account");
  if (statusCheckmark.Get() != nullptr) statusCheckmark->SetActive(false);
}

void LinkFacebookButton::ShowError(const std::string& errorKey) {
  Core::IApp* app = Core::App<>::Core();
  Core::IWindowsManager* windows = app != nullptr ? app->WindowsManager() : nullptr;
  if (windows != nullptr) windows->Show<Windows::PopUpWindow, std::string>(errorKey);
}

void LinkFacebookButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  // This tap starts nothing: a second operation needs a further tap. The answer of the one still
  // running redraws the button when it comes.
  if (Loading()) {
    SetLoading(false);
    return;
  }
  if (facebook == nullptr) return;
  SetLoading(true);
  engine::ObjectRef<LinkFacebookButton> self(this);
  // Shared by both operations. The error is logged even when the button is gone. The checkmark,
  // caption and name are left alone, so a failed unlink brings back the linked look it started
  // from.
  auto failed = [self](const Core::Error& error) {
    engine::Log::Exception(error);
    if (self.Get() == nullptr) return;
    self->SetLoading(false);
    self->ShowError(Core::ErrorMessage(error));
  };
  if (facebook->IsLinked()) {
    Core::Ref<Core::IPromise<>> unlink = facebook->UnlinkAccount();
    unlink->Done([self] {
      if (self.Get() != nullptr) self->SetUnlinked();
    });
    unlink->Catch(failed);
  } else {
    Core::Ref<Core::IPromise<std::shared_ptr<Core::FacebookProfile>>> link = facebook->LinkAccount();
    link->Done([self](const std::shared_ptr<Core::FacebookProfile>& profile) {
      if (self.Get() != nullptr) self->SetLinked(profile);
    });
    link->Catch(failed);
  }
}

void LinkFacebookButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("statusText", statusText);
  visitor.Field("loadingIcon", loadingIcon);
  visitor.Field("statusCheckmark", statusCheckmark);
  visitor.Field("contentRoot", contentRoot);
  visitor.Field("nameText", nameText);
}
}  // namespace Corvane::Utils::UI
