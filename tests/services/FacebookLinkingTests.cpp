/*
 * Drives the Facebook manager against an in-memory sign-in source and a backend that stays silent
 * until the test answers it. A test connects the device login as call 0, starts the manager over
 * that login module, and then runs an operation whose request, if one is sent, is call 1. Answers
 * reach the promises when frames run, so results are checked after stepping. The account and its
 * Facebook link live in the login module's profile, which the manager shares, so `StartConnected`
 * has to come before `StartFacebook`.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "core/interfaces/IFacebookProfile.h"
#include "services/social/PlayfabFacebookManager.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudActionResult;
using Corvane::Core::FacebookAuthResult;
using Corvane::Core::FacebookProfile;
using Corvane::Core::PromiseState;
using Corvane::Playfab::PlayfabFacebookManager;
using engine::Json;

// Distinct enough to be searched for: one test expects it in the request body and nowhere in the
// captured log.
constexpr const char* kToken = "fb-secret-token-42";

/// A Facebook sign-in source: without a sign-in until its `Login` succeeds with `kToken`, or fails when told to.
class FakeFacebookProfile : public Corvane::Core::Module, public Corvane::Core::IFacebookProfile {
 public:
  Corvane::Core::HandlerList<const std::shared_ptr<FacebookProfile>&>& OnLogin() override {
    return onLogin.Subscribers();
  }
  std::shared_ptr<FacebookProfile> Profile() override { return signIn; }
  // The promise is already resolved on return, so callbacks need no frame. A refusal is also a
  // resolved promise, with the error inside the result, and it leaves `signIn` as it was. Refused
  // attempts count in `logins` too.
  Corvane::Core::Ref<Corvane::Core::IPromise<FacebookAuthResult>> Login() override {
    ++logins;
    FacebookAuthResult result;
    if (!refuse) {
      signIn = std::make_shared<FacebookProfile>();
      signIn->SetAccessToken(kToken);
      signIn->SetId("fb-ann");
      result.SetSuccess(true);
      result.SetProfile(signIn);
    } else {
      result.SetError("cancelled");
    }
    return Corvane::Core::Promise<FacebookAuthResult>::Resolved(result);
  }
  void Logout() override {
    ++logouts;
    signIn.reset();
  }

  // Null means signed out. Each successful `Login` makes a new object, so a pointer kept from an
  // earlier sign-in does not follow the current one.
  std::shared_ptr<FacebookProfile> signIn;
  bool refuse = false;
  int logins = 0;
  int logouts = 0;
  Corvane::Core::EventSource<const std::shared_ptr<FacebookProfile>&> onLogin;
};

/// The Facebook module over the login module's connected account and a backend the test answers (call 0 is the
/// device login).
class FacebookLinkingTest : public LoginFixture {
 protected:
  // Needs the login module from `Start`, since `auth` is passed as a plain pointer and is null
  // before that.
  void StartFacebook(bool withSocialModule = true) {
    facebook =
        std::make_unique<PlayfabFacebookManager>(*client, config, auth.get(), withSocialModule ? &social : nullptr);
    facebook->Init();
  }

  /// What the backend answers a Facebook login: the player "P-9", linked to "fb-ann".
  static Json FacebookLoginAnswer() {
    // The player id differs from the device login's "P-7", so the profile's id tells which account
    // is in use afterwards.
    return {{"PlayFabId", "P-9"},
            {"SessionTicket", "another-secret-ticket"},
            {"NewlyCreated", false},
            {"InfoResultPayload",
             {{"PlayerProfile", {{"PlayerId", "P-9"}, {"DisplayName", "Ann"}}},
              {"AccountInfo", {{"PlayFabId", "P-9"}, {"FacebookInfo", {{"FacebookId", "fb-ann"}}}}}}}};
  }

  FakeFacebookProfile social;
  // Declared after `social` and in the derived class, so at teardown the manager goes before the
  // sign-in source and before the base destructor releases `auth`, both of which it points to.
  std::unique_ptr<PlayfabFacebookManager> facebook;
};

// The missing module shows in two ways: `Login` resolves with `UnknownError`, while linking and
// unlinking reject. The one call counted at the end is the device login.
TEST_F(FacebookLinkingTest, WithoutASocialModuleEveryOperationFailsAtOnceAndSendsNothing) {
  StartConnected();
  StartFacebook(false);
  auto login = facebook->Login();
  EXPECT_EQ(login->CurrentState(), PromiseState::Resolved);
  login->Done([](const CloudActionResult& result) { EXPECT_EQ(result, CloudActionResult::UnknownError); });

  std::vector<std::string> errors;
  auto keep = [&](const Corvane::Core::Error& error) { errors.push_back(Corvane::Core::ErrorMessage(error)); };
  facebook->LinkAccount()->Catch(keep);
  facebook->UnlinkAccount()->Catch(keep);
  EXPECT_EQ(errors, (std::vector<std::string>(2, "IFacebookProfile Module not found")));
  EXPECT_EQ(backend->Count(), 1u);
  EXPECT_NE(AllLogText(Logs()).find("Cannot use Facebook. IFacebookProfile Module not found"), std::string::npos);
}

TEST_F(FacebookLinkingTest, ALoginWithoutASignInSignsInOnceThenLogsInWithTheNewToken) {
  StartConnected();
  StartFacebook();
  int logins = 0;
  facebook->OnLogin().Subscribe([&] { ++logins; });
  std::optional<CloudActionResult> result;
  facebook->Login()->Done([&](const CloudActionResult& value) { result = value; });

  EXPECT_EQ(social.logins, 1);
  // The sign-in promise is resolved at once, so the backend request goes out inside `Login`,
  // before a frame has run.
  ASSERT_EQ(backend->Count(), 2u);
  EXPECT_EQ(backend->Operation(1), "LoginWithFacebook");
  EXPECT_EQ(backend->Body(1)["AccessToken"], kToken);
  EXPECT_EQ(backend->Body(1)["TitleId"], "leaprun");
  EXPECT_EQ(backend->Body(1)["InfoRequestParameters"],
            (Json{{"GetPlayerProfile", true}, {"GetUserAccountInfo", true}}));
  // The field has to be absent, not merely false.
  EXPECT_FALSE(backend->Body(1).contains("CreateAccount"));
  backend->Succeed(1, FacebookLoginAnswer());
  Frames(2);

  EXPECT_EQ(result, CloudActionResult::Success);
  EXPECT_EQ(logins, 1);
  EXPECT_EQ(auth->Profile()->Id(), "P-9");
  EXPECT_TRUE(facebook->IsLinked());
  EXPECT_EQ(facebook->Profile()->Id(), "fb-ann");
  EXPECT_EQ(AllLogText(Logs()).find(kToken), std::string::npos) << "the token is never logged";
}

TEST_F(FacebookLinkingTest, ARefusedSignInOrTokenEndsTheLogin) {
  StartConnected();
  StartFacebook();
  social.refuse = true;
  std::optional<CloudActionResult> result;
  facebook->Login()->Done([&](const CloudActionResult& value) { result = value; });
  // A refused sign-in stops before the backend, so the count stays at the device login and the
  // next attempt is still call 1.
  EXPECT_EQ(result, CloudActionResult::UnknownError);
  EXPECT_EQ(backend->Count(), 1u);

  social.refuse = false;
  // Cleared so that the second expectation cannot pass on the first attempt's value.
  result.reset();
  facebook->Login()->Done([&](const CloudActionResult& value) { result = value; });
  backend->Fail(1, 400, 1013, "InvalidSocialToken");
  Frames(1);
  EXPECT_EQ(result, CloudActionResult::AccountNotFound);
  EXPECT_EQ(auth->Profile()->Id(), "P-7") << "the device's account stays";
}

TEST_F(FacebookLinkingTest, TheDeviceIsLinkedAfterAFacebookLoginOnThePhonePlatformsOnly) {
  // A null `operation` marks a platform without a device link; it selects the branch below and the
  // trace name.
  struct Case {
    engine::RuntimePlatform platform;
    const char* operation;
    const char* deviceField;
  };
  for (const Case& c : std::vector<Case>{{engine::RuntimePlatform::Android, "LinkAndroidDeviceID", "AndroidDeviceId"},
                                         {engine::RuntimePlatform::IPhonePlayer, "LinkIOSDeviceID", "DeviceId"},
                                         {engine::RuntimePlatform::LinuxPlayer, nullptr, nullptr}}) {
    SCOPED_TRACE(c.operation != nullptr ? c.operation : "desktop");
    // A new held backend restarts the indices for each case: 0 is the device login, 1 the Facebook
    // login and 2 the device link.
    MakeClient();
    Platform().SetRuntimePlatform(c.platform);
    Platform().SetDeviceModel("Model X");
    Platform().SetOperatingSystem("OS 1");
    StartConnected();
    StartFacebook();
    // The sign-in source outlives the cases, so the previous case's sign-in is dropped to start
    // each one signed out.
    social.signIn.reset();
    facebook->Login();
    backend->Succeed(1, FacebookLoginAnswer());
    Frames(2);
    // Desktop has no call 2 and no field name to look up, so this case ends early. Asking for the
    // link directly rejects with the platform's name.
    if (c.operation == nullptr) {
      EXPECT_EQ(backend->Count(), 2u);
      std::string error;
      facebook->LinkDevice()->Catch(
          [&](const Corvane::Core::Error& failure) { error = Corvane::Core::ErrorMessage(failure); });
      EXPECT_EQ(error, "PLAYFAB: LinuxPlayer platform not supported for linking device id.");
      continue;
    }
    ASSERT_EQ(backend->Count(), 3u);
    EXPECT_EQ(backend->Operation(2), c.operation);
    EXPECT_EQ(backend->Body(2)[c.deviceField], Platform().DeviceUniqueIdentifier());
    EXPECT_EQ(backend->Body(2)["OS"], "OS 1");
  }
}

TEST_F(FacebookLinkingTest, LinkingSignsInWhenNeededAndRecordsTheLinkInTheProfile) {
  StartConnected();
  StartFacebook();
  std::shared_ptr<FacebookProfile> linked;
  facebook->LinkAccount()->Done([&](const std::shared_ptr<FacebookProfile>& profile) { linked = profile; });
  EXPECT_EQ(social.logins, 1);
  ASSERT_EQ(backend->Operation(1), "LinkFacebookAccount");
  // Compares the whole body, so an extra field fails the test as well.
  EXPECT_EQ(backend->Body(1), (Json{{"AccessToken", kToken}, {"ForceLink", false}}));
  backend->Succeed(1, Json::object());
  Frames(1);
  ASSERT_NE(linked, nullptr);
  EXPECT_TRUE(facebook->IsLinked());

  // Linking while already linked still sends a request, here call 2, and leaves the decision to
  // the backend.
  std::string refused;
  facebook->LinkAccount()->Catch(
      [&](const Corvane::Core::Error& error) { refused = Corvane::Core::ErrorMessage(error); });
  backend->Fail(2, 400, 1012, "LinkedAccountAlreadyClaimed");
  Frames(1);
  EXPECT_EQ(refused, "refused") << "the backend's message";
}

TEST_F(FacebookLinkingTest, UnlinkingNeedsTheConnectionAndALink) {
  StartConnected();
  StartFacebook();
  std::vector<std::string> errors;
  auto keep = [&](const Corvane::Core::Error& error) { errors.push_back(Corvane::Core::ErrorMessage(error)); };
  // Connected but without a link, so this attempt fails on the link alone.
  facebook->UnlinkAccount()->Catch(keep);

  auto earlier = std::make_shared<FacebookProfile>();
  earlier->SetId("fb-ann");
  auth->Profile()->LinkFacebookProfile(earlier);
  // Losing the connection keeps the profile and its link, so the next unlink fails on the
  // connection alone. Both refusals happen before a request is sent.
  auth->NotifyAboutDisconnect();
  ASSERT_TRUE(facebook->IsLinked());
  facebook->UnlinkAccount()->Catch(keep);
  EXPECT_EQ(errors, (std::vector<std::string>{"Facebook account not linked!",
                                              "Cannot unlink facebook account! Not connected!"}));
  EXPECT_EQ(backend->Count(), 1u);

  // Whatever the profile says, without the backend login nothing is linked.
  auth->Logout();
  EXPECT_FALSE(facebook->IsLinked());
}

TEST_F(FacebookLinkingTest, AnUnlinkForgetsTheLinkAndSignsOut) {
  StartConnected();
  StartFacebook();
  // The sign-in and the link are set up directly, without the backend, which makes the unlink
  // request call 1.
  social.Login();
  auth->Profile()->LinkFacebookProfile(social.signIn);
  bool unlinked = false;
  facebook->UnlinkAccount()->Done([&] { unlinked = true; });
  ASSERT_EQ(backend->Operation(1), "UnlinkFacebookAccount");
  backend->Succeed(1, Json::object());
  Frames(1);
  EXPECT_TRUE(unlinked);
  EXPECT_FALSE(facebook->IsLinked());
  EXPECT_EQ(social.logouts, 1);
  EXPECT_EQ(social.Profile(), nullptr);
}

}  // namespace
}  // namespace services_tests
