#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/interfaces/CloudActionResult.h"
#include "core/interfaces/ICloudSave.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "engine/math/Color.h"
#include "ui/account/CloudSaveType.h"
#include "ui/account/LinkFacebookButton.h"
#include "ui/windows/WindowWithArgs.h"

namespace Corvane::Core {
class ICloudAuthentication;
class IFacebookCloudAuthentication;
}  // namespace Corvane::Core

namespace Corvane::Utils::UI {
/// What the account window is opened with.
struct CloudManagerWindowArgs {
  Core::ICloudAuthentication* Manager = nullptr;
  Core::IFacebookCloudAuthentication* Facebook = nullptr;
  /// The record class the cloud save downloads as.
  ::Corvane::Utils::UI::CloudSaveType CloudSaveType;
  /// Applies a downloaded save once the player has confirmed it.
  std::function<void(const std::shared_ptr<Core::ICloudSave>&)> OnSyncCloudSave;
};

/// The account window: play as a guest, connect or log out, log in with Facebook, change the display name, and
/// download the cloud save to apply it after a confirmation. The online status and the connect button follow the
/// connection (a profile cached without one is offline). Main thread only.
class CloudManagerWindow : public Windows::WindowWithArgs<CloudManagerWindowArgs> {
  ENGINE_TYPE(CloudManagerWindow)

 public:
  using Args = CloudManagerWindowArgs;
  using WindowWithArgs::OnStartShowing;

  /// The longest display name the name entry accepts, and the shortest.
  static constexpr int kNameCharacterLimit = 12;
  static constexpr int kNameMinimumCharacters = 3;

  void Init(Windows::WindowsManager* windowsManager) override;
  /// Every show, and the refresh after a logout or a name change: the panels for the login state, the profile.
  void OnStartShowing(const Args& args) override;

  /// The loading panel instead of the buttons.
  void SetLoading(bool loading);
  void FillProfileInfo();
  /// The pop-up with the key "#" followed by the result's name.
  void ShowError(Core::CloudActionResult result);
  void ShowCloudSaveInfo(const std::shared_ptr<Core::ICloudSave>& save);

  void OnPlayNowClick();
  void OnConnectClick();
  void OnLogoutClick();
  void OnLoginToFacebookButtonClick();
  void OnChangeNameClick();
  void OnDownloadCloudSaveClick();

  void Describe(engine::FieldVisitor& visitor) override;

 private:
  static void SetShown(const engine::ObjectRef<engine::Button>& button, bool shown);
  static void SetShown(const engine::ObjectRef<engine::GameObject>& object, bool shown);
  void Bind(const engine::ObjectRef<engine::Button>& button, void (CloudManagerWindow::*handler)());

  engine::ObjectRef<engine::GameObject> loadingPanel;
  engine::ObjectRef<engine::GameObject> loginPanel;
  engine::ObjectRef<engine::GameObject> profilePanel;
  std::vector<engine::ObjectRef<engine::GameObject>> buttonsContainers;
  engine::ObjectRef<engine::Button> playNowButton;
  engine::ObjectRef<engine::Button> logoutButton;
  engine::ObjectRef<engine::Button> loginToFacebookButton;
  engine::ObjectRef<engine::Button> downloadCloudSaveButton;
  engine::ObjectRef<engine::Button> connectButton;
  engine::ObjectRef<engine::Button> changeNameButton;
  engine::ObjectRef<LinkFacebookButton> linkFacebookButton;
  engine::ObjectRef<engine::Text> connectionStatusText;
  engine::ObjectRef<engine::Text> profileNameText;
  engine::Color onlineStatusColor{0, 1, 0, 1};
  engine::Color offlineStatusColor{1, 0, 0, 1};
};
}  // namespace Corvane::Utils::UI
