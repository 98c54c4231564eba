#pragma once

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/IAdsManager.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudScriptManager.h"
#include "core/interfaces/INetworkManager.h"
#include "core/interfaces/IPrivacyPolicyProvider.h"
#include "core/interfaces/ISerializator.h"
#include "core/interfaces/ITimer.h"
#include "core/memory/LifetimeFlag.h"
#include "core/modules/Module.h"
#include "core/modules/ModuleAttributes.h"
#include "packages/backend_client/BackendClient.h"
#include "services/login/PlayfabConfig.h"
#include "services/login/PlayfabProfile.h"

#include <memory>
#include <optional>
#include <string>

namespace Corvane::Playfab {
class BackendReports;
class CloudSave;

/// The login module's collaborators. Those left null are taken from the application when the module initialises;
/// without a timer nothing is timed out, without a cache nothing is kept.
struct PlayfabAuthServices {
  Core::ITimer* timer = nullptr;
  Core::ISerializator* serializator = nullptr;
  Core::INetworkManager* network = nullptr;
  Core::IPrivacyPolicyProvider* privacy = nullptr;
};

/// The player's backend account. The player never types a name: at start, and whenever a caller asks, the module
/// logs in silently with a custom id taken from the device (the advertising identifier, else the device's unique
/// identifier), creating the account on first use. The id of the first successful login is kept and used for every
/// later one. The profile is held in memory and in the local cache ("PlayfabProfile").
///
/// Two facts: `LoggedIn` (a profile is held, also one read from the cache without any network) and `Connected`
/// (the last login succeeded and nothing has reported a lost service since). Callers that need the backend test
/// both. The init promise resolves once the first device login has ended, whatever its result: the advertising
/// identifier is waited for at most 5 s and the login raced against 5 s of real time, so a start without a
/// backend goes on offline after at most 10 s.
///
/// Logs never hold the session ticket, and a custom id only as `LogSafeId`. Main thread only; the client's results
/// arrive from its `Update`.
class PlayfabAuthManager : public Core::Module, public Core::ICloudAuthentication {
 public:
  using Configurable = PlayfabConfig;
  using DependsOnModules = Core::ModuleList<Core::INetworkManager, Core::IPrivacyPolicyProvider>;

  /// Seconds of real time the advertising identifier and the login answer are each waited for.
  static constexpr float AnswerTimeLimit = 5;

  using Services = PlayfabAuthServices;

  /// The client must outlive the module. Without `config` the module reads its configuration link.
  explicit PlayfabAuthManager(packages::backend_client::BackendClient& client,
                              std::shared_ptr<PlayfabConfig> config = nullptr, Services services = {});
  /// The module as a module manifest makes it: over the process's current client, configured by `configLink`.
  /// Throws std::logic_error when no client is installed.
  explicit PlayfabAuthManager(const Core::ModuleConfigLink& configLink = {});
  ~PlayfabAuthManager() override;

  std::string Host() const override { return host; }
  Core::HandlerList<const std::string&>& OnAppRedirectionReceived() override {
    return onAppRedirectionReceived.Subscribers();
  }
  /// Raised when a login has produced a new profile, before `Connected` turns true.
  Core::HandlerList<>& OnLogin() override { return onLogin.Subscribers(); }
  Core::HandlerList<>& OnLoginAttempt() override { return onLoginAttempt.Subscribers(); }
  Core::HandlerList<>& OnLogout() override { return onLogout.Subscribers(); }
  Core::HandlerList<>& OnUserOpenedWebInterface() override { return onUserOpenedWebInterface.Subscribers(); }
  Core::HandlerList<Core::ICloudProfile*>& OnProfileChanged() override { return onProfileChanged.Subscribers(); }
  bool LoggedIn() const override { return profile != nullptr; }
  /// Notifies on every change of the login state, also when the value stays the same.
  Core::IStatefulEvent<bool>& Connected() override { return connected; }
  /// Rejects with "Not connected" while not connected; a failed update resolves with `UnknownError`.
  Core::Ref<Core::IPromise<Core::SetDisplayNameResult>> SetDisplayName(const std::string& newName) override;
  Core::ICloudProfile* Profile() override { return profile.get(); }
  Core::Ref<Core::IPromise<Core::CloudActionResult>> Login() override;
  /// Logs in with the kept id, else with the device's id, creating the account when there is none.
  Core::Ref<Core::IPromise<Core::CloudActionResult>> LoginWithDeviceId() override;
  Core::Ref<Core::IPromise<>> UploadData(const std::string& key, const std::string& data) override;
  Core::Ref<Core::IPromise<std::string>> GetData(const std::string& key) override;
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> DownloadSaveData(const Core::RecordType& type) override;
  Core::Ref<Core::IPromise<>> UploadSaveData(const void* data, const Core::RecordType& type) override;
  Core::Ref<Core::IPromise<std::shared_ptr<void>>> GetSaveData(std::function<std::shared_ptr<void>()> defaultSaveData,
                                                               const Core::RecordType& type) override;
  using Core::ICloudAuthentication::CheckLogin;
  void CheckLogin(std::function<void()> callback, std::function<void(const Core::Error&)> reject) override;
  /// Forgets the session and the stored profile; `Connected` does not change. The kept login id stays, so the
  /// next login returns to the same account.
  void Logout() override;
  /// Completes a login from a `GetPlayerCombinedInfoResultPayload`; anything else rejects the promise.
  void ProcessExternalLogin(const std::any& payload,
                            Core::Ref<Core::Promise<Core::CloudActionResult>> promise) override;
  void NotifyAboutDisconnect() override { connected.SetValue(false); }
  void OpenWebInterface() override;
  std::string LoggedInCustomId() const override { return loggedInCustomId; }
  /// The configured title id; empty before the configuration has been read.
  std::string TitleId() const override { return titleId; }

  /// The custom id a device login uses when no login has succeeded yet: the advertising identifier when it is
  /// used and answers in time with a value that is not all zeros, else the device's unique identifier.
  Core::Ref<Core::IPromise<std::string>> GetAdvertisingId();

  /// Links another custom id to the account and makes it `LoggedInCustomId`; rejects with the backend's message.
  Core::Ref<Core::IPromise<>> LinkNewCustomId(const std::string& newId);
  /// Another player's public profile; rejects with the backend's message.
  Core::Ref<Core::IPromise<packages::backend_client::PlayerProfileModel>> GetProfile(const std::string& playFabId);

 protected:
  /// Logging follows the given configuration's `enableDebugLog`.
  bool EnableDebugLog() const override;
  Core::Ref<Core::Promise<>> GetInitPromise() override;

 private:
  using Payload = packages::backend_client::GetPlayerCombinedInfoResultPayload;

  Core::Ref<Core::IPromise<Core::CloudActionResult>> LoginWithCustomId(const std::string& id, bool createAccount);
  void ProcessProfile(bool newlyCreated, const std::optional<Payload>& payload,
                      const Core::Ref<Core::Promise<Core::CloudActionResult>>& promise);
  std::string DeviceId() const;
  void RememberLoginId(const std::string& id);
  /// Writes "PLAYFAB: " and the message to the module's debug log on the timer's next pass.
  void Log(const std::string& message) const;
  void ResolveServices();

  // The account's user data, cloud save, reports and web link (PlayfabAuthManagerData.cpp).
  /// Runs once every module is initialised, with `ads` and `cloudScript` looked up.
  void AddReportHandlers();
  /// Runs at the end of every successful login.
  void BeginInstallReferrerReport();
  CloudSave& Saves();
  BackendReports& Reports();

  packages::backend_client::BackendClient& client;
  std::shared_ptr<PlayfabConfig> config;
  Services services;
  Core::StatefulEvent<bool> connected{false};
  std::unique_ptr<PlayfabProfile> profile;
  std::string loggedInCustomId;
  std::string host;
  std::string titleId;
  Core::IAdsManager* ads = nullptr;
  Core::ICloudScriptManager* cloudScript = nullptr;
  packages::backend_client::GetPlayerCombinedInfoRequestParams infoRequestParameters{true, true};
  std::unique_ptr<CloudSave> cloudSave;
  std::unique_ptr<BackendReports> reports;

  Core::EventSource<const std::string&> onAppRedirectionReceived;
  Core::EventSource<> onLogin;
  Core::EventSource<> onLoginAttempt;
  Core::EventSource<> onLogout;
  Core::EventSource<> onUserOpenedWebInterface;
  Core::EventSource<Core::ICloudProfile*> onProfileChanged;
  // Ends with the module: timer waits and client answers may come after it.
  Core::LifetimeFlag alive;
};
}  // namespace Corvane::Playfab
