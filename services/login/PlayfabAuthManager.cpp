/*
 * Logs the player into the backend silently and keeps the resulting profile. Initialisation
 * gathers the collaborators, the cached profile and the title id, waits for privacy consent and
 * then starts a device login. That login picks a custom id and sends it through
 * `LoginWithCustomId`, whose successful answer ends in `ProcessProfile`, as does an external
 * login. `profile`, `connected` and `loggedInCustomId` are the state these paths set and the other
 * methods read. Callbacks that touch the module test `alive` first, because they can arrive after
 * it has ended.
 */
#include "services/login/PlayfabAuthManager.h"

#include "core/app/App.h"
#include "core/app/AppState.h"
#include "core/app/IApp.h"
#include "engine/diagnostics/Log.h"
#include "engine/platform/Application.h"
#include "packages/backend_client/WireJson.h"
#include "services/cloudsave/CloudSave.h"
#include "services/login/LogSafeId.h"
#include "services/login/PlayfabLoginId.h"
#include "services/reports/BackendReports.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace Corvane::Playfab {
using Core::CloudActionResult;
using Core::Promise;
using Core::Ref;
using namespace packages::backend_client;

namespace {
const char* TrueOrFalse(bool value) { return value ? "True" : "False"; }

const char* ResultName(CloudActionResult result) {
  switch (result) {
    case CloudActionResult::Success:
      return "Success";
    case CloudActionResult::AccountNotFound:
      return "AccountNotFound";
    case CloudActionResult::ServiceUnavailable:
      return "ServiceUnavailable";
    case CloudActionResult::UnknownError:
      return "UnknownError";
    case CloudActionResult::Timeout:
      return "Timeout";
    case CloudActionResult::NewAccountCreated:
      return "NewAccountCreated";
  }
  // Reached only by a value outside the listed enumerators, since each case above returns.
  return "UnknownError";
}

// A deleted account counts as one that was not found. Every other code, a network failure
// included, becomes `UnknownError`, so callers cannot tell those apart.
CloudActionResult ResultOfLoginError(ErrorCode code) {
  return code == ErrorCode::AccountNotFound || code == ErrorCode::AccountDeleted ? CloudActionResult::AccountNotFound
                                                                                 : CloudActionResult::UnknownError;
}

/// An advertising identifier with only zeros (and dashes) is what a device answers when tracking is limited.
bool IsUsableAdvertisingId(const std::string& id) {
  // One character other than '0' or '-' is enough: "00-00" is refused and "00-0a" accepted. An
  // empty id is refused too, because `any_of` over nothing is false.
  return std::any_of(id.begin(), id.end(), [](char c) { return c != '0' && c != '-'; });
}

/// The login's answer as the log shows it: no session ticket, and the custom id only as its log-safe form.
std::string LoggableLoginJson(const LoginResult& result) {
  // The fields are picked one by one, which is what keeps the session ticket out of the text.
  engine::Json json{{"PlayFabId", result.PlayFabId}, {"NewlyCreated", result.NewlyCreated}};
  if (result.InfoResultPayload) {
    engine::Json payload = ToWire(*result.InfoResultPayload);
    if (payload.contains("AccountInfo") && payload["AccountInfo"].contains("CustomIdInfo") &&
        payload["AccountInfo"]["CustomIdInfo"].contains("CustomId")) {
      engine::Json& id = payload["AccountInfo"]["CustomIdInfo"]["CustomId"];
      // Replaces the id inside the JSON built for the log; `result` itself is const and keeps the
      // full id.
      if (id.is_string()) id = LogSafeId(id.get<std::string>());
    }
    json["InfoResultPayload"] = std::move(payload);
  }
  return json.dump();
}
}  // namespace

PlayfabAuthManager::PlayfabAuthManager(BackendClient& client, std::shared_ptr<PlayfabConfig> config, Services services)
    : client(client), config(std::move(config)), services(services) {}

namespace {
// Turns a missing client into an exception before the delegated constructor binds its reference
// member, which could not stand for "none".
BackendClient& InstalledClient() {
  BackendClient* client = BackendClient::Current();
  if (client == nullptr) throw std::logic_error("No backend client is installed for the login module");
  return *client;
}
}  // namespace

// Leaves the `config` member null, so `GetInitPromise` later reads the configuration through the
// link set here.
PlayfabAuthManager::PlayfabAuthManager(const Core::ModuleConfigLink& configLink)
    : PlayfabAuthManager(InstalledClient()) {
  SetConfig(configLink);
}

// Defined here because the header only declares `CloudSave` and `BackendReports`, and destroying
// their `unique_ptr` members needs the complete types.
PlayfabAuthManager::~PlayfabAuthManager() = default;

bool PlayfabAuthManager::EnableDebugLog() const { return config != nullptr && config->enableDebugLog; }

// Fills only the collaborators that are still null, so those given to the constructor win. Without
// an application the missing ones stay null, and the other methods test for that.
void PlayfabAuthManager::ResolveServices() {
  Core::IApp* app = App();
  if (app == nullptr) return;
  if (services.timer == nullptr) services.timer = app->Timer();
  if (services.serializator == nullptr) services.serializator = app->Serializator();
  if (services.network == nullptr) services.network = app->GetModule<Core::INetworkManager>();
  if (services.privacy == nullptr) services.privacy = app->GetModule<Core::IPrivacyPolicyProvider>();
}

Ref<Promise<>> PlayfabAuthManager::GetInitPromise() {
  Ref<Promise<>> init = Promise<>::Create();
  ResolveServices();

  // The cached profile is loaded before anything can fail or wait, so `LoggedIn` may already be
  // true while `connected` is still false, even when initialisation is rejected further down.
  if (services.serializator != nullptr && services.serializator->Exists<PlayfabProfile>()) {
    if (std::optional<PlayfabProfile> cached = services.serializator->Deserialize<PlayfabProfile>()) {
      profile = std::make_unique<PlayfabProfile>(std::move(*cached));
    }
  }

  if (config == nullptr) config = GetModuleConfig<PlayfabConfig>();
  if (config != nullptr) {
    host = config->host;
    try {
      titleId = config->TitleId();
    } catch (const std::invalid_argument& error) {
      engine::Log::Error(error.what());
      init->Reject(std::make_exception_ptr(error));
      return init;
    }
  }
  // Catches both a missing configuration and a title id made only of blanks, which
  // `PlayfabConfig::TitleId` returns as empty instead of throwing. Past this check `config` is not
  // null, which the advertising test below relies on.
  if (titleId.empty()) {
    LogError("You need to specify Playfab Title Id in the PlayfabConfig");
    init->Reject(std::make_exception_ptr(std::logic_error("PlayfabAuthManager is not configured")));
    return init;
  }
  client.SetTitleId(titleId);

  Ref<Core::IPromise<bool>> consent;
  if (services.privacy != nullptr) {
    consent = services.privacy->Comply();
  } else {
    if (config->useAdvertisementdIdForAuth) {
      engine::Log::Error("Using advertisement id without IPrivacyPolicyProvider. Consider adding it!");
    }
    consent = Promise<bool>::Resolved(true);
  }

  // The ads and server-function modules are looked up only after all modules are initialised. This
  // wait is separate from the login below, so a login may end before either pointer is set.
  if (App() != nullptr) {
    Core::App<>::WaitForState(Core::AppState::ModulesInitialized, [this, watch = alive.Watched()] {
      if (!watch.IsAlive() || App() == nullptr) return;
      ads = App()->GetModule<Core::IAdsManager>();
      cloudScript = App()->GetModule<Core::ICloudScriptManager>();
      AddReportHandlers();
    });
  }

  // Nothing is sent to log in until consent is given. On a refusal the application quits and
  // `init` stays pending, so the start does not go on in the meantime.
  consent->Done([this, watch = alive.Watched(), init](bool given) {
    if (!watch.IsAlive()) return;
    if (!given) {
      engine::Application::Quit();
      return;
    }
    LoginWithDeviceId()->Always([init](const CloudActionResult&) { init->Resolve(); });
  });
  return init;
}

std::string PlayfabAuthManager::DeviceId() const {
  if (engine::Application::IsEditor() && config != nullptr && !config->debugEditorDeviceId.empty()) {
    return config->debugEditorDeviceId;
  }
  return engine::Application::DeviceUniqueIdentifier();
}

Ref<Core::IPromise<std::string>> PlayfabAuthManager::GetAdvertisingId() {
  // The editor, and a configuration that does not use the advertising identifier, get the device
  // id at once without asking the platform.
  if (config == nullptr || !config->useAdvertisementdIdForAuth || engine::Application::IsEditor()) {
    return Promise<std::string>::Resolved(DeviceId());
  }
  Ref<Promise<std::string>> answer = Promise<std::string>::Create();
  engine::Application::RequestAdvertisingId(
      [this, watch = alive.Watched(), answer](const std::string& id, bool, const std::string& error) {
        // An answer that comes after `answer` has been settled is ignored, so it is settled at
        // most once.
        if (!watch.IsAlive() || answer->CurrentState() != Core::PromiseState::Pending) return;
        if (IsUsableAdvertisingId(id)) {
          answer->Resolve(id);
          return;
        }
        Log("Cannot get Advertising Identifier: " + (error.empty() ? std::string("no identifier") : error));
        answer->Resolve(engine::Application::DeviceUniqueIdentifier());
      });
  if (services.timer == nullptr) return answer;
  // The time limit gets a promise of its own. If the platform stays silent for 5 s, `late` wins
  // the race with the device's unique identifier, and an advertising identifier arriving at 6 s no
  // longer changes the id in use.
  Ref<Promise<std::string>> late = Promise<std::string>::Create();
  services.timer->WaitForUnscaled(AnswerTimeLimit)->Done([watch = alive.Watched(), late] {
    if (watch.IsAlive()) late->Resolve(engine::Application::DeviceUniqueIdentifier());
  });
  return Promise<std::string>::Race({Ref<Core::IPromise<std::string>>(answer), Ref<Core::IPromise<std::string>>(late)});
}

// Chooses the id in this order: the stored one, the one this run last logged in with or linked,
// then a fresh one from `GetAdvertisingId`. Keeping to a known id matters because the login
// creates an account for an unknown one, so a changed advertising identifier would open a second,
// empty account.
Ref<Core::IPromise<CloudActionResult>> PlayfabAuthManager::LoginWithDeviceId() {
  Ref<Promise<CloudActionResult>> result = Promise<CloudActionResult>::Create();
  auto login = [this, watch = alive.Watched(), result](const std::string& id) {
    if (!watch.IsAlive()) return;
    Ref<Core::IPromise<CloudActionResult>> attempt = LoginWithCustomId(id, true);
    attempt->Done([result](const CloudActionResult& value) { result->Resolve(value); });
    attempt->Catch([result](const Core::Error& error) { result->Reject(error); });
  };
  std::string kept = loggedInCustomId;
  if (services.serializator != nullptr && services.serializator->Exists<PlayfabLoginId>()) {
    if (std::optional<PlayfabLoginId> stored = services.serializator->Deserialize<PlayfabLoginId>()) {
      if (!stored->customId.empty()) kept = stored->customId;
    }
  }
  if (!kept.empty()) {
    login(kept);
  } else {
    GetAdvertisingId()->Done(login);
  }
  return result;
}

void PlayfabAuthManager::RememberLoginId(const std::string& id) {
  // An id already stored is never overwritten here, which ties later device logins to the first
  // account that succeeded.
  if (services.serializator == nullptr || services.serializator->Exists<PlayfabLoginId>()) return;
  services.serializator->Serialize(PlayfabLoginId{id}, false);
}

Ref<Core::IPromise<CloudActionResult>> PlayfabAuthManager::LoginWithCustomId(const std::string& id,
                                                                             bool createAccount) {
  onLoginAttempt.Raise();
  Ref<Promise<CloudActionResult>> login = Promise<CloudActionResult>::Create();
  Log("Trying to log into playfab with id '" + LogSafeId(id) + "'...Create account: " + TrueOrFalse(createAccount));

  LoginWithCustomIDRequest request;
  request.CustomId = id;
  request.TitleId = titleId;
  request.CreateAccount = createAccount;
  // The login must bring the player's info along, because `ProcessProfile` rejects an answer
  // without a payload.
  request.InfoRequestParameters = infoRequestParameters;
  try {
    client.LoginWithCustomID(
        std::move(request),
        [this, watch = alive.Watched(), id, login](const LoginResult& result) {
          if (!watch.IsAlive()) return;
          // Set before `ProcessProfile` so that handlers of `onLogin`, raised inside it, already
          // read the new id.
          loggedInCustomId = id;
          RememberLoginId(id);
          ProcessProfile(result.NewlyCreated, result.InfoResultPayload, login);
          Log(std::string("Logged in using custom device id: new account: ") + TrueOrFalse(result.NewlyCreated) +
              ", '" + LogSafeId(id) + "'. json: " + LoggableLoginJson(result));
        },
        [this, watch = alive.Watched(), login](const BackendError& error) {
          if (!watch.IsAlive()) return;
          Log("Login using custom device id failed: " + std::string(ErrorCodeName(error.Error)));
          connected.SetValue(false);
          login->Resolve(ResultOfLoginError(error.Error), true);
        });
  } catch (const std::exception& error) {
    // The client threw instead of answering, so the attempt ends here with a result, in the same
    // way as a failure reported by the backend.
    LogError(error.what());
    connected.SetValue(false);
    login->Resolve(CloudActionResult::UnknownError);
  }

  // A login that was settled during the call needs no time limit, and without a timer there is
  // none.
  if (services.timer == nullptr || login->CurrentState() != Core::PromiseState::Pending) return login;
  Ref<Promise<CloudActionResult>> timeout = Promise<CloudActionResult>::Create();
  // The limit ends only the caller's wait, not the request. If the answer comes after 7 s, the
  // caller has had `Timeout` since second 5, yet the success callback still stores the profile and
  // turns `connected` true.
  services.timer->WaitForUnscaled(AnswerTimeLimit)->Done([login, timeout] {
    if (login->CurrentState() == Core::PromiseState::Pending) timeout->Resolve(CloudActionResult::Timeout);
  });
  return Promise<CloudActionResult>::Race(
      {Ref<Core::IPromise<CloudActionResult>>(timeout), Ref<Core::IPromise<CloudActionResult>>(login)});
}

void PlayfabAuthManager::ProcessProfile(bool /*newlyCreated*/, const std::optional<Payload>& payload,
                                        const Ref<Promise<CloudActionResult>>& promise) {
  // An empty payload leaves the previous profile and `connected` as they were; only the promise
  // learns of it.
  if (!payload) {
    Log("ProcessPlayerInfo failed! Empty payload");
    promise->Reject(std::make_exception_ptr(std::out_of_range("PLAYFAB: Empty payload!")));
    return;
  }
  // Destroys the previous profile, so a pointer obtained earlier from `Profile()` must not be used
  // after a new login.
  profile = std::make_unique<PlayfabProfile>(*payload, services.network);
  onLogin.Raise();
  if (services.serializator != nullptr) services.serializator->Serialize(*profile, true);
  // Comes after the profile is in place and handed to the cache, so whoever reacts to `connected`
  // or to the promise finds the new profile.
  connected.SetValue(true);
  promise->Resolve(CloudActionResult::Success, true);
  BeginInstallReferrerReport();
}

Ref<Core::IPromise<CloudActionResult>> PlayfabAuthManager::Login() {
  // All three are needed: a profile may come from the cache without any session, `connected` drops
  // when a disconnect is reported, and the client may have lost its credentials while the other
  // two still hold.
  if (profile != nullptr && connected.Value() && client.IsClientLoggedIn()) {
    return Promise<CloudActionResult>::Resolved(CloudActionResult::Success);
  }
  return LoginWithDeviceId();
}

// Calls back before returning when a profile is held and connected, otherwise once the login ends.
// Any result but `Success` goes to `reject` under its name, so a slow backend gives "Timeout".
// Either function may be empty.
void PlayfabAuthManager::CheckLogin(std::function<void()> callback, std::function<void(const Core::Error&)> reject) {
  if (LoggedIn() && connected.Value()) {
    if (callback) callback();
    return;
  }
  Ref<Core::IPromise<CloudActionResult>> login = Login();
  login->Done([callback, reject](const CloudActionResult& result) {
    if (result == CloudActionResult::Success) {
      if (callback) callback();
    } else if (reject) {
      reject(Core::MakeError(ResultName(result)));
    }
  });
  login->Catch([reject](const Core::Error& error) {
    if (reject) reject(error);
  });
}

// Subscribers are told last, so in their handlers `LoggedIn` is already false and the cached
// profile has been deleted.
void PlayfabAuthManager::Logout() {
  client.ForgetAllCredentials();
  profile.reset();
  if (services.serializator != nullptr) services.serializator->Delete<PlayfabProfile>();
  onLogout.Raise();
}

void PlayfabAuthManager::ProcessExternalLogin(const std::any& payload, Ref<Promise<CloudActionResult>> promise) {
  // The pointer form of `any_cast` gives null for another type instead of throwing, and the empty
  // optional made from it takes the rejecting path of `ProcessProfile`.
  const Payload* info = std::any_cast<Payload>(&payload);
  ProcessProfile(false, info != nullptr ? std::optional<Payload>(*info) : std::nullopt, promise);
}

Ref<Core::IPromise<Core::SetDisplayNameResult>> PlayfabAuthManager::SetDisplayName(const std::string& newName) {
  using Core::SetDisplayNameResult;
  if (!connected.Value()) return Promise<SetDisplayNameResult>::Rejected(Core::MakeError("Not connected"));
  Ref<Promise<SetDisplayNameResult>> result = Promise<SetDisplayNameResult>::Create();
  try {
    client.UpdateUserTitleDisplayName(
        UpdateUserTitleDisplayNameRequest{newName},
        [this, watch = alive.Watched(), result](const UpdateUserTitleDisplayNameResult& answer) {
          if (watch.IsAlive()) {
            Log("DisplayName changed: " + engine::Json{{"DisplayName", answer.DisplayName}}.dump());
            // A logout may have dropped the profile while the request was under way. The name
            // stored is the one the backend answered with, not the one asked for.
            if (profile != nullptr) {
              profile->SetName(answer.DisplayName);
              onProfileChanged.Raise(profile.get());
            }
          }
          result->Resolve(SetDisplayNameResult::Success);
        },
        [this, watch = alive.Watched(), result](const BackendError& error) {
          if (watch.IsAlive()) Log("Error trying to set DisplayName: " + std::string(ErrorCodeName(error.Error)));
          result->Resolve(SetDisplayNameResult::UnknownError);
        });
  } catch (const std::exception& error) {
    // No session although connected (after a logout): the update cannot be sent.
    LogError(error.what());
    result->Resolve(SetDisplayNameResult::UnknownError);
  }
  return result;
}

Ref<Core::IPromise<>> PlayfabAuthManager::LinkNewCustomId(const std::string& newId) {
  Ref<Promise<>> linked = Promise<>::Create();
  try {
    client.LinkCustomID(
        LinkCustomIDRequest{newId, false},
        [this, watch = alive.Watched(), newId, linked](const LinkCustomIDResult&) {
          // Changes the id in memory only; a stored login id stays as it is and still comes first
          // in `LoginWithDeviceId`.
          if (watch.IsAlive()) loggedInCustomId = newId;
          linked->Resolve();
        },
        [linked](const BackendError& error) { linked->Reject(Core::MakeError(error.ErrorMessage)); });
  } catch (const std::exception& error) {
    linked->Reject(Core::MakeError(error.what()));
  }
  return linked;
}

Ref<Core::IPromise<PlayerProfileModel>> PlayfabAuthManager::GetProfile(const std::string& playFabId) {
  Ref<Promise<PlayerProfileModel>> found = Promise<PlayerProfileModel>::Create();
  try {
    client.GetPlayerProfile(
        GetPlayerProfileRequest{playFabId},
        [found](const GetPlayerProfileResult& result) {
          // An answer without a profile resolves with a default model, so callers cannot take a
          // resolved promise as proof of a filled one.
          found->Resolve(result.PlayerProfile.value_or(PlayerProfileModel{}));
        },
        [found](const BackendError& error) { found->Reject(Core::MakeError(error.ErrorMessage)); });
  } catch (const std::exception& error) {
    found->Reject(Core::MakeError(error.what()));
  }
  return found;
}

void PlayfabAuthManager::Log(const std::string& message) const {
  // Without a timer the line is written at once, on the calling thread. With one it is put off to
  // the main thread, so the message is copied and the module may have ended by then.
  if (services.timer == nullptr) {
    Module::Log("PLAYFAB: " + message);
    return;
  }
  services.timer->WaitForMainThread()->Done([this, watch = alive.Watched(), message] {
    if (watch.IsAlive()) Module::Log("PLAYFAB: " + message);
  });
}
}  // namespace Corvane::Playfab
