/*
 * Checks how Facebook sign-ins are tied to accounts: which tokens pass, that a linked token logs
 * in to its account, and what happens when two accounts want the same sign-in. The tests first
 * sign in with a device id, use that session's ticket to link or unlink, and then look at the next
 * login's answer or at the link in the store. They run on both store engines. A plain test at the
 * end covers the reader of the token table file and needs no store.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BackendFixture.h"
#include "backend/service/ErrorCode.h"
#include "backend/social/FacebookTestTokenFile.h"
#include "backend/social/FacebookTokenVerifier.h"

namespace backend_testing {
namespace {

using backend::ErrorCode;
using backend::FacebookTokenVerifier;
using engine::Json;

// Asks a login for both parts of the player's information; the Facebook link is reported under
// AccountInfo.
const Json kAllInfo = {{"GetPlayerProfile", true}, {"GetUserAccountInfo", true}};

// The service with two Facebook sign-ins in its table: "ann-token" (fb-ann) and "bob-token" (fb-bob).
class FacebookLinkTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by itself
    // before it uses the store.
    if (IsSkipped()) return;
    backend::ServiceSettings settings;
    // The clock reads the fixture's `now` at each call, so a test moves the service's time by
    // changing that member.
    settings.clock = [this] { return now; };
    // The table holds the hashes of the tokens, while callers send the plain tokens.
    settings.facebookTestTokens = {{FacebookTokenVerifier::HashToken("ann-token"), "fb-ann", "Ann Example"},
                                   {FacebookTokenVerifier::HashToken("bob-token"), "fb-bob", "Bob Example"}};
    service = std::make_unique<backend::Service>(*store, backend::FunctionRegistry{}, std::move(settings));
  }

  backend::ServiceResponse FacebookLogin(const std::string& token) {
    return Call("LoginWithFacebook", {{"AccessToken", token}, {"InfoRequestParameters", kAllInfo}});
  }
  backend::ServiceResponse Link(const std::string& token, const std::string& ticket, bool force = false) {
    return Call("LinkFacebookAccount", {{"AccessToken", token}, {"ForceLink", force}}, ticket);
  }
};

TEST_P(FacebookLinkTests, OnlyTheConfiguredTokensAreAccepted) {
  const std::string ticket = Login("device-1");
  // An unknown token, an empty one, a known one in the wrong case, and the stored hash itself:
  // knowing the table's contents must not be enough to sign in.
  for (const Json& token :
       {Json("carl-token"), Json(""), Json("ANN-TOKEN"), Json(FacebookTokenVerifier::HashToken("ann-token"))}) {
    SCOPED_TRACE(token.dump());
    // The empty token counts as a malformed parameter, the others as tokens that failed the check.
    EXPECT_EQ(Call("LoginWithFacebook", {{"AccessToken", token}}).error,
              token == "" ? ErrorCode::InvalidParams : ErrorCode::InvalidSocialToken);
    EXPECT_EQ(Link(token, ticket).error, token == "" ? ErrorCode::InvalidParams : ErrorCode::InvalidSocialToken);
  }
  EXPECT_EQ(Call("LoginWithFacebook", Json::object()).error, ErrorCode::InvalidParams);
  // The refused links above must have left nothing in the store.
  EXPECT_FALSE(store->FacebookOf(PlayerIdOf("device-1")).has_value());

  // Without a table every token is refused, also one another server accepts.
  backend::Service shipped(*store, backend::FunctionRegistry{});
  EXPECT_EQ(shipped.Handle({"LoginWithFacebook", R"({"AccessToken":"ann-token"})", ""}).error,
            ErrorCode::InvalidSocialToken);
}

TEST_P(FacebookLinkTests, ALinkedSignInLogsInToTheAccountUntilItIsUnlinked) {
  const std::string ticket = Login("device-1");
  const std::string player = PlayerIdOf("device-1");
  EXPECT_EQ(FacebookLogin("ann-token").error, ErrorCode::AccountNotFound) << "no account is made for a sign-in";

  ASSERT_TRUE(Link("ann-token", ticket).Ok());
  EXPECT_TRUE(Link("ann-token", ticket).Ok()) << "linking the same sign-in again changes nothing";
  const auto login = FacebookLogin("ann-token");
  ASSERT_TRUE(login.Ok()) << login.errorMessage;
  EXPECT_EQ(login.data["PlayFabId"], player);
  EXPECT_FALSE(login.data["NewlyCreated"].get<bool>());
  EXPECT_EQ(login.data["InfoResultPayload"]["AccountInfo"]["FacebookInfo"],
            (Json{{"FacebookId", "fb-ann"}, {"FullName", "Ann Example"}}));
  // The new session works, and a device login reports the link too.
  EXPECT_TRUE(Call("GetTitleData", Json::object(), login.data["SessionTicket"]).Ok());
  const auto device = Call("LoginWithCustomID", {{"CustomId", "device-1"}, {"InfoRequestParameters", kAllInfo}});
  EXPECT_EQ(device.data["InfoResultPayload"]["AccountInfo"]["FacebookInfo"]["FacebookId"], "fb-ann");

  ASSERT_TRUE(Call("UnlinkFacebookAccount", Json::object(), ticket).Ok());
  EXPECT_EQ(Call("UnlinkFacebookAccount", Json::object(), ticket).error, ErrorCode::AccountNotLinked);
  // The token is still in the table after unlinking, so the answer is a missing account and not an
  // invalid token.
  EXPECT_EQ(FacebookLogin("ann-token").error, ErrorCode::AccountNotFound);
  // Without a link the member is left out altogether, not sent as null.
  EXPECT_FALSE(Call("LoginWithCustomID", {{"CustomId", "device-1"}, {"InfoRequestParameters", kAllInfo}})
                   .data["InfoResultPayload"]["AccountInfo"]
                   .contains("FacebookInfo"));
}

TEST_P(FacebookLinkTests, ASignInBelongsToOneAccountAndAnAccountHasOneSignIn) {
  const std::string first = Login("device-1");
  const std::string second = Login("device-2");
  ASSERT_TRUE(Link("ann-token", first).Ok());

  // The two refusals differ: here the sign-in belongs to another account, on the next line the
  // caller's account already has a different sign-in.
  EXPECT_EQ(Link("ann-token", second).error, ErrorCode::LinkedAccountAlreadyClaimed);
  EXPECT_EQ(Link("bob-token", first).error, ErrorCode::AccountAlreadyLinked);
  // A forced link moves the sign-in to the caller's account.
  ASSERT_TRUE(Link("ann-token", second, true).Ok());
  EXPECT_EQ(FacebookLogin("ann-token").data["PlayFabId"], PlayerIdOf("device-2"));
  // The move has to take the link from the first account as well, or one sign-in would belong to
  // two accounts.
  EXPECT_FALSE(store->FacebookOf(PlayerIdOf("device-1")).has_value());

  ASSERT_TRUE(store->DeletePlayer(PlayerIdOf("device-2"), now));
  // The link outlives the deletion, so the login can tell a deleted account from one that was not
  // there.
  EXPECT_EQ(FacebookLogin("ann-token").error, ErrorCode::AccountDeleted);
}

TEST_P(FacebookLinkTests, ADeviceBelongsToOneAccount) {
  const std::string first = Login("device-1");
  const std::string second = Login("device-2");
  // Both requests carry the id "a-1", so the iPhone link below succeeds only if ids are kept apart
  // by platform.
  const Json android = {{"AndroidDeviceId", "a-1"}, {"AndroidDevice", "Pixel"}, {"OS", "Android 14"}};
  const Json iphone = {{"DeviceId", "a-1"}, {"DeviceModel", "iPhone"}, {"OS", "iOS 17"}};
  ASSERT_TRUE(Call("LinkAndroidDeviceID", android, first).Ok());
  EXPECT_TRUE(Call("LinkAndroidDeviceID", android, first).Ok());
  EXPECT_EQ(Call("LinkAndroidDeviceID", android, second).error, ErrorCode::LinkedAccountAlreadyClaimed);
  EXPECT_TRUE(Call("LinkIOSDeviceID", iphone, second).Ok()) << "the platforms keep their own ids";
  EXPECT_EQ(Call("LinkIOSDeviceID", Json{{"DeviceModel", "iPhone"}}, second).error, ErrorCode::InvalidParams);
}

TEST(FacebookTestTokenFile, ReadsTheTableAndRefusesEveryOtherShapeNamingTheEntry) {
  // The process id keeps test runs that happen at the same time from writing to one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("leaprun-facebook-tokens-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the file
  // before it is read. Opening it again drops the previous case's text.
  auto read = [&](const std::string& text) {
    std::ofstream(file) << text;
    return backend::ReadFacebookTestTokens(file);
  };
  const std::string hash = FacebookTokenVerifier::HashToken("ann-token");
  const auto tokens =
      read(R"({"tokens":[{"tokenSha256":")" + hash + R"(","facebookId":"fb-ann","fullName":"Ann Example"}]})");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(FacebookTokenVerifier(tokens).Verify("ann-token")->facebookId, "fb-ann");

  struct Case {
    std::string text;
    // Text the error message must contain, so that whoever edits the table can find the bad entry.
    const char* named;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"tokens":{}})", "\"tokens\" must be a list"},
           {R"({"tokens":[{"tokenSha256":")" + hash + R"(","fullName":"Ann"}]})", "tokens[0].facebookId"},
           {R"({"tokens":[{"tokenSha256":"ann-token","facebookId":"fb-ann","fullName":""}]})", "SHA-256"},
           {R"({"tokens":[]} trailing)", "Facebook tokens"},
       }) {
    SCOPED_TRACE(c.text);
    // An exception of any type other than std::runtime_error passes this catch and fails the test.
    try {
      read(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& error) {
      EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
    }
  }
  std::filesystem::remove(file);
}

// Runs the TEST_P cases above once per engine; the token file test is a plain TEST and runs once.
INSTANTIATE_TEST_SUITE_P(Engines, FacebookLinkTests, testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

}  // namespace
}  // namespace backend_testing
