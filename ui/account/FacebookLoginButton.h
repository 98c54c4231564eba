#pragma once

#include <memory>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "ui/account/ProfileName.h"

namespace Corvane::Core {
class FacebookProfile;
class IFacebookProfile;
}  // namespace Corvane::Core

namespace Corvane::Utils::UI {
/// Signs in to or out of Facebook through the application's `IFacebookProfile` module, looked up once after the
/// application has started (however often the button is activated before then). Without the module the button
/// stays as it is and taps do nothing. Main thread only.
class FacebookLoginButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(FacebookLoginButton)

 public:
  void OnEnable() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  /// Signed in: the checkmark, the "#logout" caption and the profile's name.
  void UpdateProfile(const std::shared_ptr<Core::FacebookProfile>& profile);
  /// Signed out: no checkmark, the "#login" caption and no name.
  void SetLoggedOut();
  void Facebook_OnLogin(const std::shared_ptr<Core::FacebookProfile>& profile);

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Bind();

  engine::ObjectRef<engine::Text> statusText;
  engine::ObjectRef<engine::GameObject> statusCheckmark;
  engine::ObjectRef<engine::Text> nameText;

  Core::IFacebookProfile* facebook = nullptr;
  bool lookupPending = false;
  engine::ScopedSubscription loggedIn;
  ProfileName profileName;
};
}  // namespace Corvane::Utils::UI
