/*
 * Drives the service through a real HTTP server and client on loopback. SetUp starts the server on
 * the fixture's service, and Post sends one request and hands back the HTTP status with the parsed
 * body. The test logs in, uses the ticket for a function call, and then goes through a table of
 * refusals, comparing the status line with the JSON envelope.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "BackendFixture.h"
#include "backend/http/HttpServer.h"

namespace backend_testing {
namespace {

using engine::Json;

// The HTTP front on loopback: the envelope, the status of each kind of answer, and the session header. The store
// engine does not matter here, so this runs on SQLite only.
class HttpServerTests : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    server = std::make_unique<backend::HttpServer>(*service, backend::HttpServerSettings{});
    server->Start();
    // The client takes its port from the server, so the server is started first.
    client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
  }
  void TearDown() override {
    // The server was built on the fixture's service, so it has to stop before the base class tears
    // down.
    server->Stop();
    BackendFixture::TearDown();
  }

  std::pair<int, Json> Post(const std::string& path, const std::string& body, const std::string& ticket = {}) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
    const httplib::Result result = client->Post(path.c_str(), headers, body, "application/json");
    // Status 0 means that no HTTP answer arrived, which no expected status matches. A body that is
    // not JSON gives a discarded value below instead of an exception.
    if (!result) return {0, Json()};
    return {result->status, Json::parse(result->body, nullptr, false)};
  }

  std::unique_ptr<backend::HttpServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_P(HttpServerTests, AnswersCarryTheEnvelopeAndTheStatusOfTheirCode) {
  const auto [loginStatus, login] =
      Post("/Client/LoginWithCustomID", R"({"CustomId":"device-1","CreateAccount":true})");
  ASSERT_EQ(loginStatus, 200);
  EXPECT_EQ(login["code"], 200);
  EXPECT_EQ(login["status"], "OK");
  const std::string ticket = login["data"]["SessionTicket"];

  const auto [functionStatus, function] =
      Post("/Client/ExecuteCloudScript", R"({"FunctionName":"Echo","FunctionParameter":{"n":1}})", ticket);
  EXPECT_EQ(functionStatus, 200);
  EXPECT_EQ(function["data"]["FunctionResult"], (Json{{"n", 1}}));

  struct Case {
    const char* what;
    std::string path;
    std::string body;
    std::string ticket;
    int status;
    const char* error;
    int errorCode;
  };
  // The bad session has the length of a real ticket, 64 characters, so it is refused as unknown
  // and not for its shape. The oversized body is 300 * 1024 = 307,200 spaces, which is not valid
  // JSON either; 413 shows that the size is judged before the content.
  const std::vector<Case> cases = {
      {"unknown account", "/Client/LoginWithCustomID", R"({"CustomId":"nobody"})", "", 400, "AccountNotFound", 1001},
      {"no session", "/Client/GetTitleData", "{}", "", 401, "NotAuthenticated", 1074},
      {"bad session", "/Client/GetTitleData", "{}", std::string(64, 'f'), 401, "NotAuthenticated", 1074},
      {"bad JSON", "/Client/GetTitleData", "{\"Keys\":", ticket, 400, "InvalidRequestBody", 1071},
      {"unknown operation", "/Client/DropEverything", "{}", ticket, 404, "UnknownOperation", 1132},
      {"outside the API", "/admin", "{}", ticket, 404, "UnknownOperation", 1132},
      {"too large", "/Client/UpdateUserData", std::string(300 * 1024, ' '), ticket, 413, "RequestTooLarge", 1133},
  };
  for (const Case& c : cases) {
    const auto [status, envelope] = Post(c.path, c.body, c.ticket);
    EXPECT_EQ(status, c.status) << c.what;
    // The envelope repeats the HTTP status as its code. The defaults given to value() turn a
    // missing member into a failed comparison.
    EXPECT_EQ(envelope.value("code", 0), c.status) << c.what;
    EXPECT_EQ(envelope.value("status", ""), "Error") << c.what;
    EXPECT_EQ(envelope.value("error", ""), c.error) << c.what;
    EXPECT_EQ(envelope.value("errorCode", 0), c.errorCode) << c.what;
    EXPECT_FALSE(envelope.value("errorMessage", "").empty()) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, HttpServerTests, testing::Values(Engine::Sqlite), EngineName);

}  // namespace
}  // namespace backend_testing
