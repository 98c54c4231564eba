/*
 * Tests how the answer to a server-function call becomes a record paired with a response code. A
 * test queues an answer on the scripted backend, makes the call through the manager, and lets the
 * client's update deliver it. Failures arrive as codes beside a default record, not as rejected
 * promises. An unavailable service also disconnects the login module, and it does so before the
 * caller is told. Without a session the call is answered at once and nothing is sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ServicesFixture.h"
#include "core/interfaces/Wallet.h"
#include "services/cloudscript/PlayfabCloudScriptManager.h"

namespace services_tests {
namespace {

using Corvane::Core::CloudScriptResponseCode;
using Corvane::Core::Wallet;
using engine::Json;

class CloudScriptManagerTests : public LocalCacheFixture {
 protected:
  // The manager gets only a pointer to `auth`, which is declared before it and so is destroyed
  // after it.
  CloudScriptManagerTests() { manager.SetAuthentication(&auth); }

  using Answer = std::pair<Wallet, CloudScriptResponseCode>;

  /// Runs "GetWallet" and delivers its answer with one client update.
  Answer Call(bool executeLatestRevision = false) {
    std::optional<Answer> answer;
    auto promise = manager.ExecuteCloudScript<Wallet>("GetWallet", Json::object(), true, executeLatestRevision);
    // This handler writes to a local by reference, so the answer has to arrive in the update
    // below, before the method returns.
    promise->Done([&](const Answer& value) { answer = value; });
    promise->Catch([](const Corvane::Core::Error&) { ADD_FAILURE() << "a server-function call never rejects"; });
    EXPECT_FALSE(answer.has_value()) << "answers come from the client's update, not from the call";
    backend.client->Update();
    EXPECT_TRUE(answer.has_value());
    // Falls back to a default answer, so a missing one fails the expectation above without an
    // empty optional being read.
    return answer.value_or(Answer{});
  }

  // Declaration order matters: the initializer of `manager` uses `backend.client`, so `backend`
  // has to be constructed first.
  ScriptedBackend backend;
  FakeAuthentication auth;
  Corvane::Playfab::PlayfabCloudScriptManager manager{*backend.client};
};

TEST_F(CloudScriptManagerTests, EveryOutcomeMapsToItsCode) {
  backend.LogIn();
  struct Case {
    const char* why;
    std::function<void()> script;
    CloudScriptResponseCode code;
    bool disconnects;
  };
  // A row queues its answer through `script` before the call is made. A result of the wrong shape
  // and a field of the wrong type both count as InvalidJson. Of the two service errors only the
  // 503 one counts as a lost connection; the 400 one leaves the login module connected.
  const Case cases[] = {
      {"an empty object is a record of defaults", [&] { backend.AnswerResult(Json::object()); },
       CloudScriptResponseCode::OK, false},
      {"no function result", [&] { backend.AnswerResult(nullptr); }, CloudScriptResponseCode::EmptyResponse, false},
      {"a missing function", [&] { backend.AnswerFunctionError("CloudScriptNotFound"); },
       CloudScriptResponseCode::CloudFunctionNotFound, false},
      {"a function that threw", [&] { backend.AnswerFunctionError("JavascriptException"); },
       CloudScriptResponseCode::ScriptException, false},
      {"any other function error", [&] { backend.AnswerFunctionError("CloudScriptAPIRequestError"); },
       CloudScriptResponseCode::BadRequest, false},
      {"a result that is not the record", [&] { backend.AnswerResult("just text"); },
       CloudScriptResponseCode::InvalidJson, false},
      {"a field of the wrong kind",
       [&] {
         backend.AnswerResult({{"quibCredits", "many"}});
       },
       CloudScriptResponseCode::InvalidJson, false},
      {"the service is unavailable", [&] { backend.AnswerServiceError(503, 1123, "ServiceUnavailable"); },
       CloudScriptResponseCode::NoInternet, true},
      {"any other service error", [&] { backend.AnswerServiceError(400, 1000, "InvalidParams"); },
       CloudScriptResponseCode::BadRequest, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The rows share one login module, so the count must restart for each of them.
    auth.disconnects = 0;
    c.script();
    const Answer answer = Call();
    EXPECT_EQ(answer.second, c.code);
    // Holds for the OK row as well, because an empty object leaves the field at its default.
    EXPECT_EQ(answer.first.quibCredits, 0);
    EXPECT_EQ(auth.disconnects, c.disconnects ? 1 : 0);
  }
}

TEST_F(CloudScriptManagerTests, AReadableResultComesBackAsTheRecord) {
  backend.LogIn();
  // The result still reads as OK with the `extra` key in it.
  backend.AnswerResult({{"quibCredits", 120}, {"country", "NL"}, {"extra", true}});
  const Answer answer = Call();
  EXPECT_EQ(answer.second, CloudScriptResponseCode::OK);
  EXPECT_EQ(answer.first.quibCredits, 120);
  EXPECT_EQ(answer.first.country, "NL");
}

TEST_F(CloudScriptManagerTests, TheRequestCarriesTheFunctionItsArgumentAndTheRevision) {
  backend.LogIn();
  // No answer is queued for these two calls, yet Call expects one, so the scripted backend has to
  // answer by itself. Only the requests it recorded matter here.
  Call(false);
  Call(true);
  ASSERT_EQ(backend.requests.size(), 2u);
  EXPECT_EQ(backend.requests[0]["FunctionName"], "GetWallet");
  EXPECT_EQ(backend.requests[0]["FunctionParameter"], Json::object());
  EXPECT_EQ(backend.requests[0]["RevisionSelection"], "Live");
  EXPECT_EQ(backend.requests[1]["RevisionSelection"], "Latest");
  EXPECT_EQ(backend.requests[0]["GeneratePlayStreamEvent"], false);
}

TEST_F(CloudScriptManagerTests, ALostServiceDropsTheConnectionBeforeTheCallerHearsOfIt) {
  backend.LogIn();
  backend.AnswerServiceError(503, 1123, "ServiceUnavailable");
  // The optional keeps "the handler did not run" apart from "it ran and saw no connection". The
  // expectation needs the second, which proves that the disconnect came first.
  std::optional<bool> connectedWhenAnswered;
  manager.ExecuteCloudScript<Wallet>("GetWallet", Json::object())->Done([&](const Answer&) {
    connectedWhenAnswered = auth.Connected().Value();
  });
  backend.client->Update();
  EXPECT_EQ(connectedWhenAnswered, std::optional<bool>(false));
}

TEST_F(CloudScriptManagerTests, ACallWithNoSessionResolvesAtOnceAndSendsNothing) {
  std::optional<Answer> answer;
  manager.ExecuteCloudScript<Wallet>("GetWallet", Json::object())->Done([&](const Answer& value) { answer = value; });
  // No client update has run, so the promise must already have been resolved inside the call.
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->second, CloudScriptResponseCode::NotLoggedIn);
  EXPECT_TRUE(backend.requests.empty());
  EXPECT_EQ(auth.disconnects, 0);
}

TEST_F(CloudScriptManagerTests, ASilentBackendTimesOutAsALostService) {
  // The client gives up on a call with no answer after its time-out and reports the service unavailable.
  struct Silent : packages::backend_client::Transport {
    void Send(packages::backend_client::TransportRequest request, Completion done) override {
      if (request.operation == "LoginWithCustomID") {
        done({true, 200, ScriptedBackend::Envelope({{"PlayFabId", "P1"}, {"SessionTicket", "t"}}).dump(), {}});
      }
    }
  };
  // The client's clock reads this variable by reference, so the test moves time by assigning to
  // it.
  double now = 0;
  packages::backend_client::BackendClient silent(std::make_unique<Silent>(),
                                                 {.timeoutSeconds = 10, .clock = [&] { return now; }});
  silent.LoginWithCustomID({"device", "", true, std::nullopt}, nullptr, nullptr);
  // Completes the login. Without a session the call below would resolve at once as NotLoggedIn
  // instead of waiting.
  silent.Update();
  Corvane::Playfab::PlayfabCloudScriptManager onSilent(silent);
  onSilent.SetAuthentication(&auth);
  std::optional<Answer> answer;
  onSilent.ExecuteCloudScript<Wallet>("GetWallet", Json::object())->Done([&](const Answer& value) { answer = value; });
  // Just short of the 10 seconds the update must leave the call open; at 10.1 it gives up, and the
  // manager reports NoInternet and disconnects once.
  now = 9.9;
  silent.Update();
  EXPECT_FALSE(answer.has_value());
  now = 10.1;
  silent.Update();
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->second, CloudScriptResponseCode::NoInternet);
  EXPECT_EQ(auth.disconnects, 1);
}

// An application restarted while a call was on its way: the answer arrives after its module is gone and is dropped.
TEST_F(CloudScriptManagerTests, AnAnswerAfterTheModuleIsGoneIsDropped) {
  backend.LogIn();
  backend.AnswerResult(Json{{"quibCredits", 5}});
  auto gone = std::make_unique<Corvane::Playfab::PlayfabCloudScriptManager>(*backend.client);
  auto promise = gone->ExecuteCloudScript<Wallet>("GetWallet", Json::object());
  // The manager goes away after sending but before the answer is delivered, while the client lives
  // on. The promise the test still holds stays pending, neither resolved nor rejected.
  gone.reset();
  backend.client->Update();
  EXPECT_EQ(promise->CurrentState(), Corvane::Core::PromiseState::Pending);
}

}  // namespace
}  // namespace services_tests
