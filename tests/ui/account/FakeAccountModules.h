/*
 * Hand-driven fakes of the account and Facebook modules for the UI tests. A call that a test wants
 * to control creates a new promise, keeps it in a public field and returns it; the test settles it
 * through that field, and so decides when and how the caller goes on. The other calls answer at
 * once with fixed values. A repeated call replaces the promise in the field, so a test should
 * settle the first before triggering the next. Events sit in private sources, and the code under
 * test gets their subscriber lists.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/HandlerList.h"
#include "core/events/StatefulEvent.h"
#include "core/interfaces/ICloudAuthentication.h"
#include "core/interfaces/ICloudProfile.h"
#include "core/interfaces/IFacebookCloudAuthentication.h"
#include "core/interfaces/IFacebookProfile.h"
#include "core/promises/Promise.h"

namespace ui_tests {
// Methods return a `Ref` to the `IPromise` interface, while the fields keep a `Ref` to the
// concrete `Promise`, through which tests resolve or reject.
template <class T>
using Ref = Corvane::Core::Ref<T>;
using Corvane::Core::CloudActionResult;
using Corvane::Core::Promise;

/// What every fake module does for the module contract: nothing, at once.
template <class Interface>
class FakeModule : public Interface {
 public:
  // Already resolved, so code waiting for the module's start-up is not held back.
  Ref<Corvane::Core::IPromise<>> Init() override { return Promise<>::Resolved(); }
  void Unload() override {}
  std::vector<Corvane::Core::ModuleLink> GetDependencies() override { return {}; }
  void SetUp(Corvane::Core::IApp* /*app*/) override {}
};

/// A backend profile with a display name.
class FakeCloudProfile final : public Corvane::Core::ICloudProfile {
 public:
  // In `name(std::move(name))` the outer name is the member and the inner one the parameter.
  explicit FakeCloudProfile(std::string name) : name(std::move(name)) {}
  // The same for every fake profile, so two of them cannot be told apart by id.
  std::string Id() const override { return "player"; }
  std::string DisplayName() const override { return name; }
  std::shared_ptr<Corvane::Core::FacebookProfile> GetFacebookProfile() const override { return nullptr; }
  // Resolves at once with a null texture, so a caller has to cope with a profile that has no
  // picture.
  Ref<Corvane::Core::IPromise<std::shared_ptr<engine::Texture2D>>> Avatar() override {
    return Promise<std::shared_ptr<engine::Texture2D>>::Resolved(nullptr);
  }
  void UnlinkFacebookProfile() override {}
  bool LinkedToFacebook() const override { return false; }
  void LinkFacebookProfile(std::shared_ptr<Corvane::Core::FacebookProfile> /*profile*/) override {}

  // Public so that a test can rename the profile, as `SetDisplayName` on the module does not.
  std::string name;
};

/// The account module, driven by the test: its login promises stay pending until the test settles them, its profile
/// and connection are set by hand, and it records the calls it gets.
class FakeCloudAuthentication final : public FakeModule<Corvane::Core::ICloudAuthentication> {
 public:
  std::string Host() const override { return "https://rewards.example"; }
  Corvane::Core::HandlerList<const std::string&>& OnAppRedirectionReceived() override { return text.Subscribers(); }
  // Nothing in this class raises `login`: `FinishLogin` reports through the connection and the
  // promise alone, so a handler added here is not run by it.
  Corvane::Core::HandlerList<>& OnLogin() override { return login.Subscribers(); }
  Corvane::Core::HandlerList<>& OnLoginAttempt() override { return loginAttempt.Subscribers(); }
  // Shares `plain` with `OnUserOpenedWebInterface`, so handlers of both events land in one list.
  Corvane::Core::HandlerList<>& OnLogout() override { return plain.Subscribers(); }
  Corvane::Core::HandlerList<>& OnUserOpenedWebInterface() override { return plain.Subscribers(); }
  Corvane::Core::HandlerList<Corvane::Core::ICloudProfile*>& OnProfileChanged() override {
    return profileChanged.Subscribers();
  }
  // Depends on the profile alone. A cached profile without a connection counts as logged in while
  // `Connected()` holds false.
  bool LoggedIn() const override { return profile != nullptr; }
  Corvane::Core::IStatefulEvent<bool>& Connected() override { return connected; }
  Ref<Corvane::Core::IPromise<Corvane::Core::SetDisplayNameResult>> SetDisplayName(const std::string& name) override {
    calls.push_back("SetDisplayName " + name);
    nameChange = Promise<Corvane::Core::SetDisplayNameResult>::Create();
    return nameChange;
  }
  // The fake keeps ownership. The pointer is good until `Logout()` or the test replaces or resets
  // `profile`.
  Corvane::Core::ICloudProfile* Profile() override { return profile.get(); }
  /// Raises `OnLoginAttempt` and hands out a pending promise (`pendingLogin`).
  Ref<Corvane::Core::IPromise<CloudActionResult>> Login() override {
    calls.push_back("Login");
    // Raised before the new promise exists, so a handler that looks at `pendingLogin` still sees
    // the one from the previous login, or none.
    loginAttempt.Raise();
    pendingLogin = Promise<CloudActionResult>::Create();
    return pendingLogin;
  }
  // Raises no login attempt, unlike `Login()`. Both use `pendingLogin`, so `FinishLogin` settles
  // whichever was called last.
  Ref<Corvane::Core::IPromise<CloudActionResult>> LoginWithDeviceId() override {
    calls.push_back("LoginWithDeviceId");
    pendingLogin = Promise<CloudActionResult>::Create();
    return pendingLogin;
  }
  Ref<Corvane::Core::IPromise<>> UploadData(const std::string& /*key*/, const std::string& /*data*/) override {
    return Promise<>::Resolved();
  }
  Ref<Corvane::Core::IPromise<std::string>> GetData(const std::string& /*key*/) override {
    return Promise<std::string>::Resolved("");
  }
  // The requested type is ignored. The test must resolve `download` with an object of the type the
  // caller asked for, since `shared_ptr<void>` carries no check.
  Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> DownloadSaveData(
      const Corvane::Core::RecordType& /*type*/) override {
    calls.push_back("DownloadSaveData");
    download = Promise<std::shared_ptr<void>>::Create();
    return download;
  }
  Ref<Corvane::Core::IPromise<>> UploadSaveData(const void* /*data*/,
                                                const Corvane::Core::RecordType& /*type*/) override {
    return Promise<>::Resolved();
  }
  Ref<Corvane::Core::IPromise<std::shared_ptr<void>>> GetSaveData(std::function<std::shared_ptr<void>()> /*make*/,
                                                                  const Corvane::Core::RecordType& /*type*/) override {
    return Promise<std::shared_ptr<void>>::Resolved(nullptr);
  }
  void CheckLogin(std::function<void()> callback,
                  std::function<void(const Corvane::Core::Error&)> /*reject*/) override {
    // Runs before `CheckLogin` returns, whether or not there is a profile, and the reject callback
    // is not used.
    callback();
  }
  void Logout() override {
    calls.push_back("Logout");
    // The profile goes first, so handlers of the connection change already find the player logged
    // out.
    profile.reset();
    connected.SetValue(false);
  }
  void ProcessExternalLogin(const std::any& /*payload*/, Ref<Promise<CloudActionResult>> /*promise*/) override {}
  // Keeps the profile, so the player stays logged in but offline.
  void NotifyAboutDisconnect() override { connected.SetValue(false); }
  void OpenWebInterface() override { calls.push_back("OpenWebInterface"); }
  std::string LoggedInCustomId() const override { return "custom"; }
  std::string TitleId() const override { return "title"; }

  /// Settles the pending login as a login module does: a profile and a connection on success.
  void FinishLogin(CloudActionResult result) {
    if (result == CloudActionResult::Success || result == CloudActionResult::NewAccountCreated) {
      // An existing profile is kept, so a cached one with a name set by the test survives a new
      // login.
      if (!profile) profile = std::make_shared<FakeCloudProfile>("Runner");
      connected.SetValue(true);
    } else {
      // A failed login drops the connection but leaves a cached profile alone.
      connected.SetValue(false);
    }
    // Comes last so that the caller's continuation reads the new profile and connection. A login
    // call must have come first, as `pendingLogin` is empty until then.
    pendingLogin->Resolve(result);
  }
  void SetConnected(bool value) { connected.SetValue(value); }
  // Lets a test check that code under test has added or removed its handler.
  std::size_t LoginAttemptSubscribers() { return loginAttempt.Subscribers().HandlerCount(); }

  std::shared_ptr<FakeCloudProfile> profile;
  Ref<Promise<CloudActionResult>> pendingLogin;
  Ref<Promise<Corvane::Core::SetDisplayNameResult>> nameChange;
  Ref<Promise<std::shared_ptr<void>>> download;
  std::vector<std::string> calls;

 private:
  Corvane::Core::StatefulEvent<bool> connected{false};
  Corvane::Core::EventSource<> login;
  Corvane::Core::EventSource<> loginAttempt;
  Corvane::Core::EventSource<> plain;
  Corvane::Core::EventSource<const std::string&> text;
  Corvane::Core::EventSource<Corvane::Core::ICloudProfile*> profileChanged;
};

/// A Facebook profile whose name arrives when the test resolves it.
inline std::shared_ptr<Corvane::Core::FacebookProfile> MakeFacebookProfile(const std::string& name) {
  auto profile = std::make_shared<Corvane::Core::FacebookProfile>();
  // The name's promise is resolved before the profile is handed out, so a reader need not wait for
  // it.
  profile->SetName(Promise<std::string>::Resolved(name));
  return profile;
}

/// Facebook linking: link and unlink stay pending until the test settles them.
class FakeFacebookCloudAuthentication final : public FakeModule<Corvane::Core::IFacebookCloudAuthentication> {
 public:
  std::shared_ptr<Corvane::Core::FacebookProfile> Profile() override { return profile; }
  Ref<Corvane::Core::IPromise<std::shared_ptr<Corvane::Core::FacebookProfile>>> LinkAccount() override {
    calls.push_back("LinkAccount");
    // Settling this promise changes neither `linked` nor `profile`; a test that needs the linked
    // state sets those fields too.
    link = Promise<std::shared_ptr<Corvane::Core::FacebookProfile>>::Create();
    return link;
  }
  Ref<Corvane::Core::IPromise<>> UnlinkAccount() override {
    calls.push_back("UnlinkAccount");
    unlink = Promise<>::Create();
    return unlink;
  }
  Ref<Corvane::Core::IPromise<CloudActionResult>> Login() override {
    // Recorded in this fake's own `calls`, apart from a "Login" on the cloud fake.
    calls.push_back("Login");
    login = Promise<CloudActionResult>::Create();
    return login;
  }
  bool IsLinked() override { return linked; }
  Corvane::Core::HandlerList<>& OnLogin() override { return loggedIn.Subscribers(); }
  // Separate from the `login` promise: resolving that one does not raise this event, so a test can
  // produce either without the other.
  void RaiseLogin() { loggedIn.Raise(); }

  bool linked = false;
  std::shared_ptr<Corvane::Core::FacebookProfile> profile;
  Ref<Promise<std::shared_ptr<Corvane::Core::FacebookProfile>>> link;
  Ref<Promise<>> unlink;
  Ref<Promise<CloudActionResult>> login;
  std::vector<std::string> calls;

 private:
  Corvane::Core::EventSource<> loggedIn;
};

/// A Facebook sign-in provider.
class FakeFacebookProfile final : public FakeModule<Corvane::Core::IFacebookProfile> {
 public:
  Corvane::Core::HandlerList<const std::shared_ptr<Corvane::Core::FacebookProfile>&>& OnLogin() override {
    return loggedIn.Subscribers();
  }
  std::shared_ptr<Corvane::Core::FacebookProfile> Profile() override { return profile; }
  Ref<Corvane::Core::IPromise<Corvane::Core::FacebookAuthResult>> Login() override {
    login = Promise<Corvane::Core::FacebookAuthResult>::Create();
    return login;
  }
  // Drops this module's share of the profile and raises nothing. Another holder of the shared
  // pointer keeps the object alive.
  void Logout() override { profile.reset(); }
  std::size_t LoginSubscribers() { return loggedIn.Subscribers().HandlerCount(); }

  std::shared_ptr<Corvane::Core::FacebookProfile> profile;
  Ref<Promise<Corvane::Core::FacebookAuthResult>> login;

 private:
  Corvane::Core::EventSource<const std::shared_ptr<Corvane::Core::FacebookProfile>&> loggedIn;
};
}  // namespace ui_tests
