/*
 * Turns taps into Facebook logins and logouts and draws the resulting state. Enabling the button
 * queues a lookup of the module, which then subscribes to logins and draws the profile already
 * present, if there is one. Login events, tap results and that first drawing all end in the same
 * two methods, so the checkmark, caption and name change together.
 */
#include "ui/account/FacebookLoginButton.h"

#include "core/app/App.h"
#include "core/interfaces/FacebookAuthResult.h"
#include "core/interfaces/IFacebookProfile.h"
#include "engine/assets/FieldVisitor.h"
#include "ui/messages/LocalizedTexts.h"

namespace Corvane::Utils::UI {
void FacebookLoginButton::OnEnable() {
  // Enabling the button three times before start-up ends still queues one callback and makes one
  // subscription. A lookup that finds no module leaves both conditions false, so the next enable
  // tries again.
  if (facebook != nullptr || lookupPending) return;
  lookupPending = true;
  engine::ObjectRef<FacebookLoginButton> self(this);
  Core::App<>::InitPromise()->Done([self] {
    if (self.Get() == nullptr) return;
    self->lookupPending = false;
    self->Bind();
  });
}

void FacebookLoginButton::Bind() {
  Core::IApp* app = Core::App<>::Core();
  facebook = app != nullptr ? app->GetModule<Core::IFacebookProfile>() : nullptr;
  if (facebook == nullptr) return;
  engine::ObjectRef<FacebookLoginButton> self(this);
  loggedIn = facebook->OnLogin().SubscribeScoped([self](const std::shared_ptr<Core::FacebookProfile>& profile) {
    if (self.Get() != nullptr) self->Facebook_OnLogin(profile);
  });
  if (const std::shared_ptr<Core::FacebookProfile> profile = facebook->Profile()) {
    UpdateProfile(profile);
  } else {
    SetLoggedOut();
  }
}

void FacebookLoginButton::UpdateProfile(const std::shared_ptr<Core::FacebookProfile>& profile) {
  if (statusCheckmark.Get() != nullptr) statusCheckmark->SetActive(true);
  Windows::LocalizedTexts::Set(statusText.Get(), "#logout");
  profileName.Show(nameText.Get(), profile);
}

void FacebookLoginButton::SetLoggedOut() {
  profileName.Clear(nameText.Get());
  Windows::LocalizedTexts::Set(statusText.Get(), "#login");
  if (statusCheckmark.Get() != nullptr) statusCheckmark->SetActive(false);
}

void FacebookLoginButton::Facebook_OnLogin(const std::shared_ptr<Core::FacebookProfile>& profile) {
  UpdateProfile(profile);
}

void FacebookLoginButton::OnPointerClick(engine::PointerEventData& /*eventData*/) {
  if (facebook == nullptr) return;
  if (facebook->Profile()) {
    facebook->Logout();
    // The subscription made in `Bind` covers logins only, so the signed-out look has to be set
    // here.
    SetLoggedOut();
    return;
  }
  engine::ObjectRef<FacebookLoginButton> self(this);
  facebook->Login()->Done([self](const Core::FacebookAuthResult& result) {
    if (self.Get() == nullptr) return;
    // An unsuccessful result redraws the signed-out state, which also drops any name still on its
    // way.
    if (result.Success()) {
      self->UpdateProfile(result.Profile());
    } else {
      self->SetLoggedOut();
    }
  });
}

void FacebookLoginButton::Describe(engine::FieldVisitor& visitor) {
  Behaviour::Describe(visitor);
  visitor.Field("statusText", statusText);
  visitor.Field("statusCheckmark", statusCheckmark);
  visitor.Field("nameText", nameText);
}
}  // namespace Corvane::Utils::UI
