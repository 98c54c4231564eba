/*
 * Runs the real backend client against the real backend code over two transports: HTTP to an
 * embedded server, and direct calls within the process. Callbacks arrive only while the client is
 * updated, so the tests send requests, pump updates, then check what the callbacks stored. The
 * first test uses the fixture's server and client; the second builds its own store, service and
 * client in the same folder.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RoadFixture.h"
#include "app/common/InProcessBackend.h"
#include "backend/store/SqliteDatabase.h"
#include "packages/backend_client/NotLoggedInError.h"

namespace {

using namespace packages::backend_client;

// The game's client against the embedded server it starts when no backend address is configured: a real SQLite
// file, the shipped seed, HTTP on loopback.
class BackendEndToEndTest : public app_testing::RoadFixture<> {
 protected:
  void SetUp() override {
    MakeFolder("e2e");
    // A fatal assertion inside `MakeFolder` only leaves that helper, so it is checked here before
    // a server is started without its folder.
    if (HasFatalFailure()) return;
    backend::EmbeddedServerOptions options;
    options.seedFile = std::string(LEAPRUN_SOURCE_DIR) + "/backend/seed/Seed.json";
    // A function of this test's own: the game's functions come with their features.
    options.functions.Add("Double", [](backend::FunctionContext&, const engine::Json& parameter) {
      // A missing "value" counts as 0; the 21 sent by the test comes back as 42.
      return engine::Json{{"value", parameter.value("value", 0) * 2}};
    });
    StartServer(std::move(options));
  }
};

TEST_F(BackendEndToEndTest, LogsInAndRunsAServerFunction) {
  std::optional<BackendError> unknown;
  // The third field decides what happens to an unknown id: with false the login is refused and no
  // account appears, which is why the same id can still be `NewlyCreated` when sent with true
  // below.
  client->LoginWithCustomID({"device-1", "", false, std::nullopt}, nullptr,
                            [&](const BackendError& error) { unknown = error; });
  UpdateUntil([&] { return unknown.has_value(); });
  EXPECT_EQ(unknown->Error, ErrorCode::AccountNotFound);
  EXPECT_FALSE(client->IsClientLoggedIn());

  std::optional<LoginResult> login;
  client->LoginWithCustomID(
      {"device-1", "", true, GetPlayerCombinedInfoRequestParams{true, true}},
      [&](const LoginResult& result) { login = result; }, nullptr);
  UpdateUntil([&] { return login.has_value(); });
  EXPECT_TRUE(login->NewlyCreated);
  ASSERT_TRUE(login->InfoResultPayload && login->InfoResultPayload->PlayerProfile);
  EXPECT_EQ(login->InfoResultPayload->PlayerProfile->PlayerId, login->PlayFabId);
  EXPECT_TRUE(client->IsClientLoggedIn());

  std::optional<ExecuteCloudScriptResult> doubled;
  std::optional<ExecuteCloudScriptResult> missing;
  client->ExecuteCloudScript(
      {"Double", {{"value", 21}}, false, CloudScriptRevisionOption::Live},
      [&](const ExecuteCloudScriptResult& result) { doubled = result; }, nullptr);
  client->ExecuteCloudScript(
      {"NoSuchFunction", nullptr, false, CloudScriptRevisionOption::Live},
      [&](const ExecuteCloudScriptResult& result) { missing = result; }, nullptr);
  // Both calls are sent before either answer is awaited, so the wait is for both and does not
  // depend on their order.
  UpdateUntil([&] { return doubled && missing; });
  EXPECT_EQ(doubled->FunctionResult["value"], 42);
  // A missing function still arrives through the result callback, with `Error` filled in; the
  // request itself succeeded.
  ASSERT_TRUE(missing->Error);
  EXPECT_EQ(missing->Error->Error, "CloudScriptNotFound");
}

// The same client on the in-process transport: no HTTP, the service called directly, results still delivered from
// the client's frame update.
TEST_F(BackendEndToEndTest, TheInProcessTransportSpeaksTheSameEnvelope) {
  backend::Store store(std::make_unique<backend::SqliteDatabase>(folder + "/in-process.db"));
  store.Migrate();
  backend::Service service(store, backend::FunctionRegistry{});
  // Declared last, so the client goes before the service it calls, and the service before its
  // store.
  BackendClient local(MakeInProcessBackendTransport(service));
  // Without a login the call throws at once and does not use the error callback.
  EXPECT_THROW(local.GetUserData({}, nullptr, nullptr), NotLoggedInError);

  std::vector<std::string> seen;
  local.LoginWithCustomID(
      {"device-1", "", true, std::nullopt}, [&](const LoginResult&) { seen.push_back("login"); }, nullptr);
  EXPECT_TRUE(seen.empty()) << "answered in process, delivered only from Update";
  // Delivers the login before the next requests, which need a logged-in client.
  local.Update();
  local.UpdateUserData(
      {{{"save_data", "{\"level\":3}"}}, {}, UserDataPermission::Public},
      [&](const UpdateUserDataResult&) { seen.push_back("saved"); }, nullptr);
  local.GetUserData(
      {{"save_data"}},
      [&](const GetUserDataResult& result) { seen.push_back("read " + result.Data.at("save_data").Value); }, nullptr);
  local.UpdateUserTitleDisplayName(
      {"x"}, nullptr, [&](const BackendError& error) { seen.push_back("name refused " + error.ErrorName); });
  // One update delivers all three answers in the order sent. The read returns the level saved just
  // before it, and the refused name reaches its error callback without disturbing the others.
  local.Update();
  EXPECT_EQ(seen, (std::vector<std::string>{"login", "saved", "read {\"level\":3}", "name refused InvalidParams"}));
}

}  // namespace
