/*
 * Signs players in to the backend with their Facebook account, and links or unlinks that account
 * and the device. GetInitPromise must run first, as it finds the login and Facebook modules and
 * copies the title id that login requests carry. Login and linking share one pattern: with a
 * Facebook sign-in at hand they call the backend, otherwise they sign in first and then start
 * again with the same promise. Callbacks may outlive the module, so they test a watch taken from
 * the alive member before using it.
 */
#include "services/social/PlayfabFacebookManager.h"

#include "core/app/IApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/RuntimePlatform.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace Corvane::Playfab {
using Core::CloudActionResult;
using Core::FacebookProfile;
using Core::Promise;
using Core::Ref;
using namespace packages::backend_client;

namespace {
constexpr const char* kNoSocialModule = "IFacebookProfile Module not found";

// Throws instead of returning null, so constructing the module from a configuration link fails at
// once when no backend client is installed.
BackendClient& InstalledClient() {
  BackendClient* client = BackendClient::Current();
  if (client == nullptr) throw std::logic_error("No backend client is installed for the Facebook module");
  return *client;
}

// The switch has no default; a value outside the listed cases falls through to "Unknown".
const char* PlatformName(engine::RuntimePlatform platform) {
  switch (platform) {
    case engine::RuntimePlatform::LinuxPlayer:
      return "LinuxPlayer";
    case engine::RuntimePlatform::WindowsPlayer:
      return "WindowsPlayer";
    case engine::RuntimePlatform::OSXPlayer:
      return "OSXPlayer";
    case engine::RuntimePlatform::Android:
      return "Android";
    case engine::RuntimePlatform::IPhonePlayer:
      return "IPhonePlayer";
  }
  return "Unknown";
}
}  // namespace

// The client is held by reference and the two modules as plain pointers, so all three must outlive
// this object.
PlayfabFacebookManager::PlayfabFacebookManager(BackendClient& client, std::shared_ptr<PlayfabConfig> config,
                                               Core::ICloudAuthentication* auth, Core::IFacebookProfile* facebook)
    : client(client), config(std::move(config)), auth(auth), facebook(facebook) {}

PlayfabFacebookManager::PlayfabFacebookManager(const Core::ModuleConfigLink& configLink)
    : PlayfabFacebookManager(InstalledClient()) {
  SetConfig(configLink);
}

PlayfabFacebookManager::~PlayfabFacebookManager() = default;

bool PlayfabFacebookManager::EnableDebugLog() const { return config != nullptr && config->enableDebugLog; }

// Fills in only what the constructor left null, so modules and configuration passed in directly
// are kept. A missing login module rejects; a missing Facebook module does not, because login,
// linking and unlinking each check for it themselves.
Ref<Promise<>> PlayfabFacebookManager::GetInitPromise() {
  if (Core::IApp* app = App()) {
    if (auth == nullptr) auth = app->GetModule<Core::ICloudAuthentication>();
    if (facebook == nullptr) facebook = app->GetModule<Core::IFacebookProfile>();
  }
  if (config == nullptr) config = GetModuleConfig<PlayfabConfig>();
  Ref<Promise<>> init = Promise<>::Create();
  if (auth == nullptr) {
    init->Reject(Core::MakeError("The Facebook module needs the login module"));
    return init;
  }
  // Copied once here; a login request sent before this point would carry whatever titleId held
  // until then.
  titleId = auth->TitleId();
  init->Resolve();
  return init;
}

// Reads the Facebook profile recorded in the backend profile, not the current Facebook sign-in, so
// it can be null while the player is signed in to Facebook.
std::shared_ptr<FacebookProfile> PlayfabFacebookManager::Profile() {
  Core::ICloudProfile* profile = auth != nullptr ? auth->Profile() : nullptr;
  return profile != nullptr ? profile->GetFacebookProfile() : nullptr;
}

// False also covers the unknown cases: no login module, not logged in, or no profile loaded.
bool PlayfabFacebookManager::IsLinked() {
  if (auth == nullptr || !auth->LoggedIn() || auth->Profile() == nullptr) return false;
  return auth->Profile()->LinkedToFacebook();
}

Ref<Core::IPromise<CloudActionResult>> PlayfabFacebookManager::Login() {
  return LoginWithFacebook(Promise<CloudActionResult>::Create());
}

// Runs once or twice per login. With a Facebook profile it sends the access token; without one it
// signs in and calls itself with the same promise, so the caller's promise covers both rounds.
// Failures handled here resolve with a result code instead of rejecting, so callers must look at
// the value.
Ref<Core::IPromise<CloudActionResult>> PlayfabFacebookManager::LoginWithFacebook(
    Ref<Promise<CloudActionResult>> promise) {
  if (facebook == nullptr) {
    LogError("Cannot use Facebook. IFacebookProfile Module not found");
    return Promise<CloudActionResult>::Resolved(CloudActionResult::UnknownError);
  }
  if (std::shared_ptr<FacebookProfile> signIn = facebook->Profile()) {
    Log("Logging to Facebook using access token...");
    LoginWithFacebookRequest request;
    request.AccessToken = signIn->AccessToken();
    request.TitleId = titleId;
    request.InfoRequestParameters = infoRequestParameters;
    client.LoginWithFacebook(
        std::move(request),
        [this, watch = alive.Watched(), promise](const LoginResult& result) {
          if (!watch.IsAlive()) return;
          Log("Logged to Facebook. Getting player info...");
          // Stays an empty std::any when the backend sent no player info, and is passed on like
          // that.
          std::any payload;
          if (result.InfoResultPayload) payload = *result.InfoResultPayload;
          // Settling the promise is left to the login module from here on. onLogin is raised as
          // soon as this call returns, without waiting for the promise.
          auth->ProcessExternalLogin(payload, promise);
          onLogin.Raise();
          // The returned promise is ignored, so a device that cannot be linked does not change the
          // outcome of the login.
          LinkDevice();
        },
        [this, watch = alive.Watched(), promise](const BackendError& error) {
          if (watch.IsAlive()) Log("Logging to Facebook using access token failed! " + error.ErrorMessage);
          // Every backend error ends as AccountNotFound, whatever its cause; the actual message
          // appears only in the log. Resolving lies outside the watch test so that the caller gets
          // an answer even after the module is destroyed.
          promise->Resolve(CloudActionResult::AccountNotFound);
        });
    return promise;
  }
  Log("Facebook profile not found. Logging in...");
  Ref<Core::IPromise<Core::FacebookAuthResult>> signIn = facebook->Login();
  signIn->Done([this, watch = alive.Watched(), promise](const Core::FacebookAuthResult& result) {
    if (!watch.IsAlive()) return;
    if (result.Profile()) {
      Log("Logged in to Facebook. Proceeding...");
      // The second round relies on facebook->Profile() returning the new sign-in by now; it reads
      // the token from there, not from this result.
      LoginWithFacebook(promise);
      return;
    }
    Log("Logging to Facebook failed: " + result.Error());
    promise->Resolve(CloudActionResult::UnknownError);
  });
  signIn->Catch([this, watch = alive.Watched(), promise](const Core::Error& error) {
    if (watch.IsAlive()) Log("Logging to Facebook failed: " + Core::ErrorMessage(error));
    promise->Resolve(CloudActionResult::UnknownError);
  });
  return promise;
}

Ref<Core::IPromise<std::shared_ptr<FacebookProfile>>> PlayfabFacebookManager::LinkAccount() {
  Log("Trying to link Facebook account...");
  return LinkFacebookAccount(Promise<std::shared_ptr<FacebookProfile>>::Create());
}

// Has the same two rounds as LoginWithFacebook, but failures reject. The backend request is sent
// only from the callback given to CheckLogin, since an account is linked to a player who is logged
// in.
Ref<Core::IPromise<std::shared_ptr<FacebookProfile>>> PlayfabFacebookManager::LinkFacebookAccount(
    Ref<Promise<std::shared_ptr<FacebookProfile>>> promise) {
  if (facebook == nullptr) {
    LogError("Cannot use Facebook. IFacebookProfile Module not found");
    return Promise<std::shared_ptr<FacebookProfile>>::Rejected(Core::MakeError(kNoSocialModule));
  }
  if (facebook->Profile() != nullptr) {
    auth->CheckLogin(
        [this, watch = alive.Watched(), promise] {
          if (watch.IsAlive()) SendLink(promise);
        },
        promise);
    return promise;
  }
  Ref<Core::IPromise<Core::FacebookAuthResult>> signIn = facebook->Login();
  signIn->Done([this, watch = alive.Watched(), promise](const Core::FacebookAuthResult& result) {
    // A sign-in without success or without a profile, and a module destroyed meanwhile, all end in
    // the rejection below with an empty message.
    if (watch.IsAlive() && result.Success() && result.Profile()) {
      LinkFacebookAccount(promise);
      return;
    }
    promise->Reject(Core::MakeError(""));
  });
  signIn->Catch([promise](const Core::Error& error) { promise->Reject(error); });
  return promise;
}

void PlayfabFacebookManager::SendLink(const Ref<Promise<std::shared_ptr<FacebookProfile>>>& promise) {
  // Fetched again because CheckLogin may call back later, when the sign-in seen by
  // LinkFacebookAccount can be gone.
  std::shared_ptr<FacebookProfile> signIn = facebook->Profile();
  if (signIn == nullptr) {
    promise->Reject(Core::MakeError("Facebook account linking failed: no Facebook sign-in"));
    return;
  }
  LinkFacebookAccountRequest request;
  request.AccessToken = signIn->AccessToken();
  try {
    client.LinkFacebookAccount(
        request,
        [this, watch = alive.Watched(), promise, signIn](const LinkFacebookAccountResult&) {
          if (watch.IsAlive()) {
            Log("Facebook account linked: {}");
            if (auth->Profile() != nullptr) auth->Profile()->LinkFacebookProfile(signIn);
          }
          promise->Resolve(signIn);
        },
        [this, watch = alive.Watched(), promise](const BackendError& error) {
          if (watch.IsAlive()) Log("Facebook account linking failed: " + error.ErrorMessage);
          promise->Reject(Core::MakeError(error.ErrorMessage));
        });
  } catch (const std::exception& error) {
    Log(std::string("Facebook account linking failed: ") + error.what());
    promise->Reject(Core::MakeError(error.what()));
  }
}

// The checks run from the general to the particular: Facebook module, connection, existing link.
// The first that fails decides the message, so an offline player reads "Not connected" and not
// "not linked".
Ref<Core::IPromise<>> PlayfabFacebookManager::UnlinkAccount() {
  if (facebook == nullptr) {
    LogError("Cannot use Facebook. IFacebookProfile Module not found");
    return Promise<>::Rejected(Core::MakeError(kNoSocialModule));
  }
  if (auth == nullptr || !auth->Connected().Value()) {
    return Promise<>::Rejected(Core::MakeError("Cannot unlink facebook account! Not connected!"));
  }
  if (!IsLinked()) return Promise<>::Rejected(Core::MakeError("Facebook account not linked!"));
  Log("Trying to unlink Facebook account...");
  Ref<Promise<>> unlinked = Promise<>::Create();
  // Takes plain text so that backend errors and exceptions thrown by the call share one path. The
  // rejection does not depend on the module being alive; only the logging does.
  auto failed = [this, watch = alive.Watched(), unlinked](const std::string& message) {
    unlinked->Reject(Core::MakeError(message));
    if (watch.IsAlive()) Log("Error trying to unlink Facebook account! " + message);
  };
  try {
    client.UnlinkFacebookAccount(
        UnlinkFacebookAccountRequest{},
        [this, watch = alive.Watched(), unlinked](const UnlinkFacebookAccountResult&) {
          // The backend has already removed the link, so the promise resolves although the local
          // profile and the Facebook session can no longer be updated here.
          if (!watch.IsAlive()) {
            unlinked->Resolve();
            return;
          }
          // The recorded link and the Facebook session are both cleared before the promise
          // resolves, so its handlers see the unlinked state. The profile is tested again because
          // it may have gone since the IsLinked check.
          if (auth->Profile() != nullptr) auth->Profile()->UnlinkFacebookProfile();
          facebook->Logout();
          unlinked->Resolve();
          Log("Facebook account unlinked!");
        },
        [failed](const BackendError& error) { failed(error.ErrorMessage); });
  } catch (const std::exception& error) {
    failed(error.what());
  }
  return unlinked;
}

// Chooses the request by the platform at run time and rejects on all but Android and iOS. On
// WindowsPlayer, for example, the message is "PLAYFAB: WindowsPlayer platform not supported for
// linking device id."
Ref<Core::IPromise<>> PlayfabFacebookManager::LinkDevice() {
  Ref<Promise<>> linked = Promise<>::Create();
  const engine::RuntimePlatform platform = engine::Application::GetRuntimePlatform();
  // Both platforms share these two handlers, since their result types differ but the outcome does
  // not; the first argument only names the platform in the log.
  auto succeeded = [this, watch = alive.Watched(), linked](const char* what) {
    if (watch.IsAlive()) Log(std::string(what) + " device linked: {}");
    linked->Resolve();
  };
  auto failed = [this, watch = alive.Watched(), linked](const char* what, const BackendError& error) {
    if (watch.IsAlive()) Log(std::string(what) + " device linking failed: " + error.ErrorName);
    // Rejects with the error's name, whereas account linking and unlinking pass on its message.
    linked->Reject(Core::MakeError(error.ErrorName));
  };
  try {
    if (platform == engine::RuntimePlatform::Android) {
      LinkAndroidDeviceIDRequest request;
      request.AndroidDevice = engine::Application::DeviceModel();
      request.AndroidDeviceId = engine::Application::DeviceUniqueIdentifier();
      request.OS = engine::Application::OperatingSystem();
      client.LinkAndroidDeviceID(
          request, [succeeded](const LinkAndroidDeviceIDResult&) { succeeded("Android"); },
          [failed](const BackendError& error) { failed("Android", error); });
    } else if (platform == engine::RuntimePlatform::IPhonePlayer) {
      LinkIOSDeviceIDRequest request;
      request.DeviceId = engine::Application::DeviceUniqueIdentifier();
      request.DeviceModel = engine::Application::DeviceModel();
      request.OS = engine::Application::OperatingSystem();
      client.LinkIOSDeviceID(
          request, [succeeded](const LinkIOSDeviceIDResult&) { succeeded("IOS"); },
          [failed](const BackendError& error) { failed("IOS", error); });
    } else {
      linked->Reject(Core::MakeError(std::string("PLAYFAB: ") + PlatformName(platform) +
                                     " platform not supported for linking device id."));
    }
  } catch (const std::exception& error) {
    linked->Reject(Core::MakeError(error.what()));
  }
  return linked;
}
}  // namespace Corvane::Playfab
