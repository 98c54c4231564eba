#pragma once

#include "core/events/HandlerList.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "core/interfaces/IFacebookProfile.h"
#include "core/interfaces/INetworkManager.h"
#include "core/links/ModuleConfigLink.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "packages/backend_client/BackendClient.h"
#include "services/login/PlayfabConfig.h"

#include <memory>
#include <string>

namespace Corvane::Playfab {
/// The Facebook sign-in of the backend account: logging in with a Facebook token, linking the sign-in to the
/// logged-in account and unlinking it, and linking the device after a Facebook login. The sign-in itself comes from
/// the app's `IFacebookProfile` module; without one every operation fails at once, naming it. The backend checks
/// every token; tokens are sent to it and to nothing else, and never logged. Main thread only; the client's results
/// arrive from its `Update`.
class PlayfabFacebookManager : public Core::Module, public Core::IFacebookCloudAuthentication {
 public:
  using Configurable = PlayfabConfig;
  using DependsOnModules = Core::ModuleList<Core::IFacebookProfile, Core::ICloudAuthentication, Core::INetworkManager>;

  /// The client and the modules given must outlive this one. Modules left null are looked up in the application
  /// when the module starts; without `config` it reads its configuration link.
  explicit PlayfabFacebookManager(packages::backend_client::BackendClient& client,
                                  std::shared_ptr<PlayfabConfig> config = nullptr,
                                  Core::ICloudAuthentication* auth = nullptr,
                                  Core::IFacebookProfile* facebook = nullptr);
  /// The module as a module manifest makes it: over the process's current client, configured by `configLink`.
  /// Throws std::logic_error when no client is installed.
  explicit PlayfabFacebookManager(const Core::ModuleConfigLink& configLink = {});
  ~PlayfabFacebookManager() override;

  /// The Facebook profile linked to the backend account, or null.
  std::shared_ptr<Core::FacebookProfile> Profile() override;
  /// Links the current Facebook sign-in (signing in first when there is none) to the account; rejects on every
  /// failure, with the backend's message when it refuses.
  Core::Ref<Core::IPromise<std::shared_ptr<Core::FacebookProfile>>> LinkAccount() override;
  /// Rejects without the social module, while not connected and when the account is not linked.
  Core::Ref<Core::IPromise<>> UnlinkAccount() override;
  /// Logs in to the account linked to the Facebook sign-in: `UnknownError` when the sign-in fails or there is no
  /// social module, `AccountNotFound` when the backend refuses the token.
  Core::Ref<Core::IPromise<Core::CloudActionResult>> Login() override;
  /// False whenever the backend login is absent.
  bool IsLinked() override;
  Core::HandlerList<>& OnLogin() override { return onLogin.Subscribers(); }

  /// Links the device's id to the account (Android and iPhone only).
  Core::Ref<Core::IPromise<>> LinkDevice();

 protected:
  bool EnableDebugLog() const override;
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  Core::Ref<Core::IPromise<Core::CloudActionResult>> LoginWithFacebook(
      Core::Ref<Core::Promise<Core::CloudActionResult>> promise);
  Core::Ref<Core::IPromise<std::shared_ptr<Core::FacebookProfile>>> LinkFacebookAccount(
      Core::Ref<Core::Promise<std::shared_ptr<Core::FacebookProfile>>> promise);
  void SendLink(const Core::Ref<Core::Promise<std::shared_ptr<Core::FacebookProfile>>>& promise);

  packages::backend_client::BackendClient& client;
  std::shared_ptr<PlayfabConfig> config;
  Core::ICloudAuthentication* auth;
  Core::IFacebookProfile* facebook;
  std::string titleId;
  /// The player information every Facebook login asks for.
  static constexpr packages::backend_client::GetPlayerCombinedInfoRequestParams infoRequestParameters{true, true};
  Core::EventSource<> onLogin;
  // Ends with the module: the client's answers may come after it.
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Playfab
