#pragma once

#include <memory>
#include <string>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Text.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/events/ScopedSubscription.h"
#include "ui/account/ProfileName.h"

namespace Corvane::Core {
class FacebookProfile;
class IFacebookCloudAuthentication;
}  // namespace Corvane::Core

namespace Corvane::Utils::UI {
/// Links or unlinks the backend account's Facebook profile through the application's `IFacebookCloudAuthentication`
/// module, looked up once after the application has started (however often the button is activated before then).
/// Without the module the button hides itself. Main thread only.
class LinkFacebookButton : public engine::Behaviour, public engine::IPointerClickHandler {
  ENGINE_TYPE(LinkFacebookButton)

 public:
  void OnEnable() override;
  /// While loading, a tap only ends the loading display; the running operation goes on.
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void SetLoading(bool loading);
  /// Linked: the checkmark, the "#unlink_account" caption and the profile's name.
  void SetLinked(const std::shared_ptr<Core::FacebookProfile>& profile);
  /// Not linked: no checkmark, the "#link_account" caption and no name.
  void SetUnlinked();
  void CloudManager_OnLogin();
  /// Shows `errorKey` in the pop-up window (as text where it is no localisation key).
  void ShowError(const std::string& errorKey);

  bool Loading() const;

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  void Bind();

  engine::ObjectRef<engine::Text> statusText;
  engine::ObjectRef<engine::GameObject> loadingIcon;
  engine::ObjectRef<engine::GameObject> statusCheckmark;
  engine::ObjectRef<engine::GameObject> contentRoot;
  engine::ObjectRef<engine::Text> nameText;

  Core::IFacebookCloudAuthentication* facebook = nullptr;
  bool lookupPending = false;
  engine::ScopedSubscription loggedIn;
  ProfileName profileName;
};
}  // namespace Corvane::Utils::UI
