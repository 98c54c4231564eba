/*
 * Runs the HTTP client against a server on the local machine and checks what a completion
 * receives: status, body and error text. Get only starts a request and Poll drives it, so the
 * tests keep polling until their callback has stored a result. Callbacks write to local variables
 * by reference, which is why these are declared before the request.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/LoopbackServer.h"

namespace {

using engine::HttpClient;
using engine::HttpResponse;
using testing_support::LoopbackServer;

/// Polls like a frame loop (every few milliseconds) until `done` holds or the deadline passes.
template <class Done>
bool PollUntil(HttpClient& client, Done done, double seconds = 10.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Turns the callback interface into a blocking call: starts the request, polls until the
  // callback has filled the result and returns it. An empty result means that no completion came
  // before PollUntil gave up, so callers check for that before they read it.
  std::optional<HttpResponse> Fetch(const std::string& url, int timeoutSeconds = 5) {
    std::optional<HttpResponse> result;
    client.Get(url, timeoutSeconds, [&result](const HttpResponse& response) { result = response; });
    EXPECT_FALSE(result.has_value()) << "a completion never runs inside Get";
    PollUntil(client, [&] { return result.has_value(); });
    return result;
  }

  // Members are destroyed in reverse order, so the client goes before the server it may still be
  // talking to.
  LoopbackServer server;
  HttpClient client;
};

TEST_F(HttpClientTest, OkBodyAndStatusCodesAreReported) {
  server.Serve("/text", 200, "hello");
  server.Serve("/empty", 200, "");
  server.Serve("/missing", 404, "no such page");
  server.Serve("/broken", 500, "oops");

  struct Case {
    const char* path;
    long status;
    std::string body;
    std::string error;
  };
  // An HTTP error status still delivers the page's body, and the error holds the status line; an
  // empty body with status 200 is no error.
  const std::vector<Case> cases = {
      {"/text", 200, "hello", ""},
      {"/empty", 200, "", ""},
      {"/missing", 404, "no such page", "HTTP/1.1 404 Not Found"},
      {"/broken", 500, "oops", "HTTP/1.1 500 Internal Server Error"},
  };
  for (const Case& c : cases) {
    const auto response = Fetch(server.Url(c.path));
    ASSERT_TRUE(response.has_value()) << c.path;
    EXPECT_EQ(response->statusCode, c.status) << c.path;
    EXPECT_EQ(response->body, c.body) << c.path;
    EXPECT_EQ(response->error, c.error) << c.path;
    EXPECT_EQ(response->IsError(), !c.error.empty()) << c.path;
  }
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, TimeOutFailsWithTheTransportsText) {
  // The answer takes 3 seconds and the limit is 1. Staying under 2.5 seconds shows that the client
  // gave up by itself and did not wait for the server.
  server.Serve("/slow", 200, "late", "text/plain", 3000);
  const auto started = std::chrono::steady_clock::now();
  const auto response = Fetch(server.Url("/slow"), 1);
  ASSERT_TRUE(response.has_value());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(2500));
  EXPECT_EQ(response->statusCode, 0);
  EXPECT_NE(response->error.find("timed out"), std::string::npos) << response->error;
}

TEST_F(HttpClientTest, NetworkErrorsAndForeignSchemesFail) {
  // A port nobody listens on: take one from a server that is gone again.
  std::string closedUrl;
  {
    LoopbackServer gone;
    closedUrl = gone.Url("/x");
  }
  for (const std::string& url : {closedUrl, std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x")}) {
    const auto response = Fetch(url);
    ASSERT_TRUE(response.has_value()) << url;
    EXPECT_TRUE(response->IsError()) << url;
    EXPECT_TRUE(response->body.empty()) << url;
  }
}

TEST_F(HttpClientTest, HeadersAreSentInPlaceOfTheDefaultsAndLineBreaksAreRefused) {
  server.Serve("/game", 200, "{}", "application/json");
  std::optional<HttpResponse> result;
  client.Get(server.Url("/game"), {{"Api-Key", "0123abcd"}, {"Accept", "application/json"}}, 5,
             [&result](const HttpResponse& response) { result = response; });
  ASSERT_TRUE(PollUntil(client, [&] { return result.has_value(); }));
  EXPECT_EQ(server.LastHeaders("/game"),
            (std::multimap<std::string, std::string>{{"Accept", "application/json"}, {"Api-Key", "0123abcd"}}));

  // In turn: a line break in the value, one in the name, a colon in the name, and an empty name.
  // Sent as it is, the first would add a header line of its own.
  const std::vector<HttpClient::Headers> refused = {
      {{"Api-Key", "key\r\nX-Admin: 1"}}, {{"Api\nKey", "key"}}, {{"Api-Key: x", "key"}}, {{"", "key"}}};
  for (const HttpClient::Headers& headers : refused)
    EXPECT_THROW(client.Get(server.Url("/game"), headers, 5, {}), std::invalid_argument);
  EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, CancelledRequestNeverCompletes) {
  server.Serve("/slow", 200, "late", "text/plain", 300);
  bool called = false;
  const auto id = client.Get(server.Url("/slow"), 5, [&called](const HttpResponse&) { called = true; });
  client.Poll();
  EXPECT_TRUE(client.Cancel(id));
  EXPECT_FALSE(client.Cancel(id));
  // Polls past the 300 ms after which the server answers, so a completion that was still alive
  // would have had time to run.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < until) client.Poll();
  EXPECT_FALSE(called);
  EXPECT_TRUE(client.Progress(id).done);
}

TEST_F(HttpClientTest, CompletionMayStartTheNextRequestAndProgressCountsBytes) {
  const std::string big(200000, 'x');
  server.Serve("/big", 200, big, "application/octet-stream");
  server.Serve("/text", 200, "second");
  std::vector<std::string> bodies;
  engine::HttpRequestId first;
  engine::HttpProgress seen;
  // The second Get is made from inside a completion, so the client has to accept a new request
  // while it is still delivering the result of another.
  first = client.Get(server.Url("/big"), 5, [&](const HttpResponse& response) {
    bodies.push_back(response.body);
    client.Get(server.Url("/text"), 5, [&](const HttpResponse& next) { bodies.push_back(next.body); });
  });
  ASSERT_TRUE(PollUntil(client, [&] {
    // Sampled only until the first body is in. The last sample may date from before the end of the
    // transfer, so the count is bounded by the full size and not compared with it.
    if (bodies.empty()) seen = client.Progress(first);
    return bodies.size() == 2;
  }));
  EXPECT_EQ(bodies[0], big);
  EXPECT_EQ(bodies[1], "second");
  EXPECT_LE(seen.bytesReceived, big.size());
  EXPECT_LE(seen.fraction, 1.0f);
}

}  // namespace
