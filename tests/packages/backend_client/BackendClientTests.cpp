/*
 * Drives a BackendClient through login, title data and server function calls and checks what its
 * callbacks receive. In the fixture tests a FaultTransport holds each request; a test makes calls,
 * answers them by index, and then calls Update, which runs the callbacks on the test's own thread.
 * Callbacks append short strings to a shared list, so one comparison checks order, count and
 * outcome together. Request indexes count from 0 and include the login, so after one login the
 * first further call is request 1. The last test swaps in the HTTP transport and a loopback
 * server.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FaultTransport.h"
#include "engine/diagnostics/LogCapture.h"
#include "packages/backend_client/BackendClient.h"
#include "packages/backend_client/HttpTransport.h"
#include "packages/backend_client/NotLoggedInError.h"

namespace backend_client_testing {
namespace {

using namespace packages::backend_client;

// A login answer whose session ticket, "ticket-1", is the value later requests are expected to
// carry.
constexpr const char* kLogin = R"({"PlayFabId":"A1","SessionTicket":"ticket-1","NewlyCreated":true,
  "InfoResultPayload":{"PlayerProfile":{"PlayerId":"A1","DisplayName":"Leo"}}})";

// A client on a fault transport, with a clock the test moves and a log of what each callback saw.
class BackendClientTests : public testing::Test {
 protected:
  BackendClientTests() {
    // The client takes ownership of the transport, so the raw pointer is taken before the move. It
    // may be used only while the client lives.
    auto owned = std::make_unique<FaultTransport>();
    transport = owned.get();
    BackendClientSettings settings;
    settings.timeoutSeconds = 5;
    // The clock reads the fixture's `now` through `this`, so a test reaches a time-out by raising
    // `now` instead of sleeping.
    settings.clock = [this] { return now; };
    client = std::make_unique<BackendClient>(std::move(owned), settings);
  }

  // The label is captured by value because the callback runs in a later Update, when the caller's
  // string may be gone. An entry reads like "dropped error 1123 ServiceUnavailable".
  BackendClient::ErrorCallback RecordError(const std::string& label) {
    return [this, label](const BackendError& error) {
      seen.push_back(label + " error " + std::to_string(static_cast<int>(error.Error)) + " " + error.ErrorName);
    };
  }
  // The result type appears only in the return type and cannot be deduced, so callers must name
  // it, as in RecordResult<LoginResult>("login").
  template <class Result>
  BackendClient::ResultCallback<Result> RecordResult(const std::string& label) {
    return [this, label](const Result&) { seen.push_back(label + " ok"); };
  }

  // Logs in: request 0, answered and delivered.
  void LogIn() {
    client->LoginWithCustomID({"device-1", "", true, std::nullopt}, RecordResult<LoginResult>("login"),
                              RecordError("login"));
    // The login is the newest request, so SentCount() - 1 finds it whatever was sent before.
    // Clearing `seen` afterwards keeps "login ok" out of the lists the tests compare.
    transport->Succeed(transport->SentCount() - 1, kLogin);
    client->Update();
    seen.clear();
  }

  // Throws NotLoggedInError straight from the call when no session is open, so neither callback is
  // recorded then.
  void GetTitleData(const std::string& label) {
    client->GetTitleData({}, RecordResult<GetTitleDataResult>(label), RecordError(label));
  }

  double now = 100;
  FaultTransport* transport = nullptr;
  std::unique_ptr<BackendClient> client;
  std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

TEST_F(BackendClientTests, ResultsArriveFromUpdateInRequestOrderExactlyOnce) {
  LogIn();
  GetTitleData("first");
  GetTitleData("second");
  GetTitleData("third");

  // Answers arrive on another thread and in reverse order, 3 before 2, while request 1 stays open.
  // The join makes sure both are in before the checks, so an empty list means they are being held
  // back, not that they are late.
  std::thread answering([&] {
    transport->Succeed(3, R"({"Data":{}})");
    transport->Succeed(2, R"({"Data":{}})");
  });
  answering.join();
  EXPECT_TRUE(seen.empty()) << "nothing is delivered outside Update";
  client->Update();
  EXPECT_TRUE(seen.empty()) << "the second and third wait behind the first";

  transport->Succeed(1, R"({"Data":{"k":"v"}})");
  // A second answer to the same request must be dropped. If it were delivered, "first ok" would
  // appear twice in the list.
  transport->Succeed(1, R"({"Data":{"k":"again"}})");
  client->Update();
  client->Update();
  EXPECT_EQ(seen, (Seen{"first ok", "second ok", "third ok"}));
  EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(BackendClientTests, NoAnswerInTimeOrNoConnectionIsServiceUnavailable) {
  LogIn();
  GetTitleData("dropped");  // 1: never answered
  GetTitleData("refused");  // 2: the connection is refused
  GetTitleData("late");     // 3: answered after its time-out
  transport->Refuse(2);

  // The clock goes from 100 to 104.9, just under the 5 second time-out. Request 2 has already
  // failed, but its error has to wait behind request 1, which is still open.
  now += 4.9;
  client->Update();
  EXPECT_TRUE(seen.empty()) << "the first call holds the others back until its time-out";

  // At 105.1 all three calls are 5.1 seconds old. One Update then reports the two time-outs and
  // the refusal in request order, all with the same code, so callers cannot tell them apart by it.
  now += 0.2;
  client->Update();
  EXPECT_EQ(seen, (Seen{"dropped error 1123 ServiceUnavailable", "refused error 1123 ServiceUnavailable",
                        "late error 1123 ServiceUnavailable"}));
  // The completion for request 3 still exists in the transport after the client has given up on
  // the call. Running it now must leave `seen` at three entries.
  transport->Succeed(3, R"({"Data":{}})");
  client->Update();
  EXPECT_EQ(seen.size(), 3u) << "a late answer is not delivered a second time";
}

TEST_F(BackendClientTests, BackendErrorsKeepTheirCodeAndName) {
  struct Case {
    const char* name;
    int code;
    int status;
  };
  // The table mixes HTTP statuses and ends with a code, 4242, that checks that the number and name
  // pass through unchanged.
  const std::vector<Case> cases = {
      {"AccountNotFound", 1001, 400},  {"AccountDeleted", 1322, 400}, {"ServiceUnavailable", 1123, 503},
      {"NotAuthenticated", 1074, 401}, {"SomethingNew", 4242, 400},
  };
  std::vector<BackendError> errors;
  // Logins need no session, so this test skips LogIn and request i belongs to case i. The success
  // callback is null because each of these calls fails.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    client->LoginWithCustomID({"device-1", "", false, std::nullopt}, nullptr,
                              [&](const BackendError& error) { errors.push_back(error); });
    transport->Fail(i, cases[i].status, cases[i].name, cases[i].code);
  }
  client->Update();
  // An assertion and not an expectation, because the loop below indexes `errors` by case and would
  // read past its end if one were missing.
  ASSERT_EQ(errors.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(static_cast<int>(errors[i].Error), cases[i].code);
    EXPECT_EQ(errors[i].ErrorName, cases[i].name);
    EXPECT_EQ(errors[i].HttpCode, cases[i].status);
    EXPECT_EQ(errors[i].ErrorMessage, "refused by the test");
  }
  EXPECT_FALSE(client->IsClientLoggedIn()) << "a failed login opens no session";
}

TEST_F(BackendClientTests, ACallWithoutASessionFailsBeforeItIsSent) {
  // The exception comes out of the call itself, not through the error callback. SentCount staying
  // at 0 shows that nothing reached the transport, which is also why the login below is request 0.
  EXPECT_THROW(GetTitleData("early"), NotLoggedInError);
  EXPECT_EQ(transport->SentCount(), 0u);

  // The title id has to be set before the login, since the login body is where it is looked for.
  client->SetTitleId("LEAPRUN");
  LogIn();
  EXPECT_EQ(transport->Request(0).operation, "LoginWithCustomID");
  EXPECT_EQ(transport->Request(0).sessionTicket, "");
  EXPECT_NE(transport->Request(0).body.find(R"("TitleId":"LEAPRUN")"), std::string::npos);

  client->ExecuteCloudScript({"GetWallet", engine::Json::object(), false, CloudScriptRevisionOption::Live},
                             RecordResult<ExecuteCloudScriptResult>("wallet"), RecordError("wallet"));
  // The login went out with an empty ticket; this call carries the one from the login answer. The
  // body is compared as whole text, so the order of its members matters as well.
  EXPECT_EQ(transport->Request(1).sessionTicket, "ticket-1");
  EXPECT_EQ(transport->Request(1).body,
            R"({"FunctionName":"GetWallet","FunctionParameter":{},"RevisionSelection":"Live",)"
            R"("GeneratePlayStreamEvent":false})");

  // Dropping the credentials blocks new calls but does not cancel old ones. The count of 2 is the
  // login and the wallet call, and the wallet call is the one still pending.
  client->ForgetAllCredentials();
  EXPECT_THROW(GetTitleData("after logout"), NotLoggedInError);
  EXPECT_EQ(transport->SentCount(), 2u);
  EXPECT_EQ(client->PendingCount(), 1u) << "the call made before still delivers";
}

TEST_F(BackendClientTests, AnswersThatDoNotReadAndCallbacksThatThrowEndOnlyTheirOwnCall) {
  LogIn();
  engine::LogCapture log;
  GetTitleData("garbage");
  GetTitleData("wrong type");
  // Request 3 succeeds but its callback throws. Update has to catch that and go on, or "after"
  // would never be delivered; the exception text is looked for in the log instead.
  client->GetTitleData(
      {}, [](const GetTitleDataResult&) { throw std::runtime_error("caller bug"); }, nullptr);
  GetTitleData("after");
  transport->Answer(1, 200, "<html>proxy error</html>");
  // Valid JSON with a number where the value should be a string. It ends in the same
  // JsonParseError as the HTML page, which is not JSON at all.
  transport->Succeed(2, R"({"Data":{"k":5}})");
  transport->Succeed(3, R"({"Data":{}})");
  transport->Succeed(4, R"({"Data":{}})");
  client->Update();
  EXPECT_EQ(seen, (Seen{"garbage error 3 JsonParseError", "wrong type error 3 JsonParseError", "after ok"}));
  EXPECT_TRUE(log.Contains("caller bug"));
}

TEST_F(BackendClientTests, AnEnvelopeWithMembersOfTheWrongTypeFailsItsCallAlone) {
  LogIn();
  // Each envelope parses as JSON but has one member of the wrong type: an object as status, a
  // string as errorCode, a number as error, an array as errorMessage. The call must fail with
  // JsonParseError, even where the envelope already describes an error.
  const char* const answers[] = {
      R"({"code":200,"status":{"FunctionResult":{}}})",
      R"({"code":503,"status":"Error","errorCode":"1123"})",
      R"({"code":400,"status":"Error","error":5,"errorCode":1000})",
      R"({"code":400,"status":"Error","errorCode":1000,"errorMessage":["no"]})",
  };
  for (const char* answer : answers) {
    SCOPED_TRACE(answer);
    seen.clear();
    GetTitleData("mangled");
    GetTitleData("after");
    // Each pass adds two requests, so the indexes are counted from the end: the mangled call is
    // second to last and "after" is last. The HTTP status is 200 throughout, leaving the envelope
    // as the only thing that can fail the call.
    transport->Answer(transport->SentCount() - 2, 200, answer);
    transport->Succeed(transport->SentCount() - 1, R"({"Data":{}})");
    client->Update();
    EXPECT_EQ(seen, (Seen{"mangled error 3 JsonParseError", "after ok"}));
  }
}

TEST_F(BackendClientTests, ServerFunctionResultsAndTheirErrorsReadBack) {
  LogIn();
  std::vector<ExecuteCloudScriptResult> results;
  for (int i = 0; i < 3; ++i) {
    client->ExecuteCloudScript(
        {"Roll", nullptr, true, CloudScriptRevisionOption::Live},
        [&](const ExecuteCloudScriptResult& result) { results.push_back(result); }, nullptr);
  }
  transport->Succeed(1, R"({"FunctionName":"Roll","FunctionResult":{"quibCredits":50}})");
  // An error raised inside the server function comes in a success envelope. It therefore reaches
  // the result callback, in the result's Error member, and the error callback is not used.
  transport->Succeed(2, R"({"FunctionName":"Roll","Error":{"Error":"JavascriptException","Message":"boom"}})");
  transport->Succeed(3, R"({"FunctionName":"Roll"})");
  client->Update();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].FunctionResult["quibCredits"], 50);
  EXPECT_FALSE(results[0].Error);
  ASSERT_TRUE(results[1].Error);
  EXPECT_EQ(results[1].Error->Error, "JavascriptException");
  EXPECT_TRUE(results[2].FunctionResult.is_null());
  EXPECT_EQ(transport->Request(1).body.find("FunctionParameter"), std::string::npos) << "null sends no parameter";
}

// The HTTP transport against a loopback server: the request's shape, and a refused connection.
TEST(HttpTransportTests, PostsTheCallAndReportsARefusedConnection) {
  httplib::Server server;
  std::string seenPath, seenTicket, seenBody;
  server.Post("/Client/GetTitleData", [&](const httplib::Request& req, httplib::Response& res) {
    seenPath = req.path;
    seenTicket = req.get_header_value("X-Authorization");
    seenBody = req.body;
    res.set_content(R"({"code":200,"status":"OK","data":{"Data":{"Motd":"hi"}}})", "application/json");
  });
  // Binding first makes the port known before the serving thread starts. listen_after_bind blocks
  // until stop is called, so it needs a thread of its own.
  const int port = server.bind_to_any_port("127.0.0.1");
  std::thread serving([&] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  {
    // Nothing listens on port 1: the call fails as the service being unavailable.
    BackendClient client(std::make_unique<HttpTransport>(HttpTransportSettings{"http://127.0.0.1:1", 2, 1}));
    std::optional<BackendError> failure;
    client.LoginWithCustomID({"device-1", "", true, std::nullopt}, nullptr,
                             [&](const BackendError& error) { failure = error; });
    // The failure is reported through Update, so the test has to keep calling it. The loop gives
    // up after 400 rounds of 5 ms, about 2 seconds, rather than hanging.
    for (int i = 0; i < 400 && !failure; ++i) {
      client.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Error, ErrorCode::ServiceUnavailable);
  }

  // The real call shape: a transport used directly.
  TransportResponse response;
  {
    HttpTransport transport(HttpTransportSettings{"http://127.0.0.1:" + std::to_string(port), 2, 1});
    std::promise<TransportResponse> answered;
    transport.Send({"GetTitleData", R"({"Keys":["Motd"]})", "ticket-9"},
                   [&](TransportResponse answer) { answered.set_value(std::move(answer)); });
    // Blocks until the completion has run. The transport leaves its scope after that, before the
    // server is stopped.
    response = answered.get_future().get();
  }
  server.stop();
  // The handler writes the `seen` strings on a server thread, so they are read only after this
  // join.
  serving.join();
  EXPECT_TRUE(response.answered);
  EXPECT_EQ(response.httpStatus, 200);
  EXPECT_EQ(seenPath, "/Client/GetTitleData");
  EXPECT_EQ(seenTicket, "ticket-9");
  EXPECT_EQ(seenBody, R"({"Keys":["Motd"]})");
}

}  // namespace
}  // namespace backend_client_testing
