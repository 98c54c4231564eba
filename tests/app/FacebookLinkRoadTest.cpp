/*
 * Runs the login and Facebook managers through one account's life: a refused link, an accepted
 * link, a login through that link, and an unlink. A stub sign-in hands its token to the Facebook
 * manager, which goes through the client to an embedded server that accepts or refuses it.
 * Requests finish only while the fixture is updated, so the helpers pump updates until a promise
 * settles or a callback arrives. The device login must come first, because its account is the one
 * that gets linked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "RoadFixture.h"
#include "backend/social/FacebookTokenVerifier.h"
#include "core/interfaces/IFacebookProfile.h"
#include "core/serialization/JsonSerializator.h"
#include "services/login/PlayfabAuthManager.h"
#include "services/social/PlayfabFacebookManager.h"

namespace app_testing {
namespace {

using Corvane::Core::CloudActionResult;
using Corvane::Core::FacebookAuthResult;
using Corvane::Core::FacebookProfile;
using Corvane::Core::PromiseState;

/// A Facebook sign-in source that signs in as the user `id` with the token it is given.
class TokenSignIn : public Corvane::Core::Module, public Corvane::Core::IFacebookProfile {
 public:
  TokenSignIn(std::string token, std::string id) : token(std::move(token)), id(std::move(id)) {}

  // Login never raises this event; its outcome travels through the returned promise alone.
  Corvane::Core::HandlerList<const std::shared_ptr<FacebookProfile>&>& OnLogin() override {
    return onLogin.Subscribers();
  }
  // Null before the first Login and again after Logout.
  std::shared_ptr<FacebookProfile> Profile() override { return signIn; }
  Corvane::Core::Ref<Corvane::Core::IPromise<FacebookAuthResult>> Login() override {
    signIn = std::make_shared<FacebookProfile>();
    signIn->SetAccessToken(token);
    signIn->SetId(id);
    FacebookAuthResult result;
    // Success is reported whatever the token is, so a forged one gets past this stub and the
    // refusal has to come from the server.
    result.SetSuccess(true);
    result.SetProfile(signIn);
    return Corvane::Core::Promise<FacebookAuthResult>::Resolved(result);
  }
  void Logout() override { signIn.reset(); }

 private:
  std::string token;
  std::string id;
  std::shared_ptr<FacebookProfile> signIn;
  Corvane::Core::EventSource<const std::shared_ptr<FacebookProfile>&> onLogin;
};

// The login and Facebook modules over HTTP to the embedded server, which accepts the one sign-in "road-token".
class FacebookLinkRoadTest : public GameRoadFixture {
 protected:
  void SetUp() override {
    OpenRoad("facebook");
    // A fatal failure inside OpenRoad ends only that function, so it is checked here before a
    // server is started on a failed setup.
    if (HasFatalFailure()) return;
    backend::EmbeddedServerOptions options;
    // The server is configured with the token's hash, while the sign-in source supplies the plain
    // token. The id "fb-road" matches the one the test signs in with.
    options.facebookTestTokens = {{backend::FacebookTokenVerifier::HashToken("road-token"), "fb-road", "Road Runner"}};
    StartServer(std::move(options));
    Platform().SetAdvertisingIdAnswer("", false, "Advertising identifier is not available on this platform");
    config->titleId = "leaprun";
    auth = std::make_unique<Corvane::Playfab::PlayfabAuthManager>(
        *client, config, Corvane::Playfab::PlayfabAuthServices{.serializator = &cache});
    auto init = auth->Init();
    UpdateUntil([&] { return init->CurrentState() != PromiseState::Pending; });
  }
  void TearDown() override {
    // The Facebook manager was given raw pointers to auth and signIn, so it goes first; auth uses
    // the fixture's client and goes before the base teardown.
    facebook.reset();
    auth.reset();
    GameRoadFixture::TearDown();
  }

  /// The Facebook module over a sign-in source with `token` for the user `id`.
  void UseSignIn(const std::string& token, const std::string& id) {
    // The old manager is destroyed before the sign-in it points to is replaced. The auth manager
    // stays, so the player's session carries over.
    facebook.reset();
    signIn = std::make_unique<TokenSignIn>(token, id);
    facebook = std::make_unique<Corvane::Playfab::PlayfabFacebookManager>(*client, config, auth.get(), signIn.get());
    facebook->Init();
  }

  template <class T>
  void Settle(const Corvane::Core::Ref<Corvane::Core::IPromise<T>>& promise) {
    // Rejection ends the wait as well as success, so callers check the state afterwards.
    UpdateUntil([&] { return promise->CurrentState() != PromiseState::Pending; });
  }

  CloudActionResult FacebookLogin() {
    std::optional<CloudActionResult> result;
    facebook->Login()->Done([&](const CloudActionResult& value) { result = value; });
    UpdateUntil([&] { return result.has_value(); });
    // UnknownError stands for a wait that ended with no answer.
    return result.value_or(CloudActionResult::UnknownError);
  }

  // Declared before auth, which receives its address, so it is destroyed after it.
  Corvane::LocalCacheManager::JsonSerializator cache;
  std::shared_ptr<Corvane::Playfab::PlayfabConfig> config = std::make_shared<Corvane::Playfab::PlayfabConfig>();
  std::unique_ptr<Corvane::Playfab::PlayfabAuthManager> auth;
  std::unique_ptr<TokenSignIn> signIn;
  std::unique_ptr<Corvane::Playfab::PlayfabFacebookManager> facebook;
};

TEST_F(FacebookLinkRoadTest, ALinkedSignInReturnsToTheAccountUntilItIsUnlinked) {
  ASSERT_TRUE(auth->Connected().Value());
  // Kept before the logout, to compare with the account the Facebook login returns to.
  const std::string player = auth->Profile()->Id();

  // A token the server does not know is refused, for linking and for logging in.
  UseSignIn("forged-token", "fb-road");
  // The user id is the genuine one and only the token differs, so a matching id alone must not be
  // enough to link.
  auto forged = facebook->LinkAccount();
  Settle(forged);
  EXPECT_EQ(forged->CurrentState(), PromiseState::Rejected);
  EXPECT_EQ(FacebookLogin(), CloudActionResult::AccountNotFound);
  EXPECT_FALSE(facebook->IsLinked());

  UseSignIn("road-token", "fb-road");
  auto linked = facebook->LinkAccount();
  Settle(linked);
  ASSERT_EQ(linked->CurrentState(), PromiseState::Resolved);
  EXPECT_TRUE(facebook->IsLinked());

  // Signed out of the device's account, the Facebook sign-in logs in to the same one, which shows the link.
  auth->Logout();
  ASSERT_EQ(FacebookLogin(), CloudActionResult::Success);
  EXPECT_EQ(auth->Profile()->Id(), player);
  EXPECT_TRUE(facebook->IsLinked());
  EXPECT_EQ(facebook->Profile()->Id(), "fb-road");

  auto unlinked = facebook->UnlinkAccount();
  Settle(unlinked);
  ASSERT_EQ(unlinked->CurrentState(), PromiseState::Resolved);
  EXPECT_FALSE(facebook->IsLinked());
  // Tried without logging out first: even with the player's session open, the unlinked sign-in
  // finds no account.
  EXPECT_EQ(FacebookLogin(), CloudActionResult::AccountNotFound) << "the sign-in no longer leads to the account";

  // Entries are joined with line breaks so that a match cannot arise across two messages; the
  // accepted token must appear in none.
  std::string logged;
  for (const engine::LogEntry& entry : Logs().Entries()) logged += entry.message + "\n";
  EXPECT_EQ(logged.find("road-token"), std::string::npos);
}

}  // namespace
}  // namespace app_testing
