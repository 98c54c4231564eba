/*
 * Sends GET requests through one shared HTTP client and turns each outcome into a promise.
 * AsyncRequest and DownloadData both go through Start, which also records how to reject the
 * request should it be cancelled. InitializeClient sets the address that relative requests are
 * built on, while DownloadData takes a full one. Update polls the client, and
 * StopAllOngoingRequests cancels and rejects whatever is pending.
 */
#include "services/recommended/RequestProcessor.h"

#include <map>
#include <memory>
#include <stdexcept>

#include "core/promises/Error.h"
#include "core/promises/Promise.h"
#include "engine/net/HttpClient.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

namespace {

using Corvane::Core::IPromise;
using Corvane::Core::MakeError;
using Corvane::Core::Promise;
using Corvane::Core::Ref;

struct ClientState {
  std::unique_ptr<engine::HttpClient> client;
  std::string baseAddress;
  /// What rejects each pending request when it is cancelled, by request id.
  std::map<std::uint64_t, std::function<void()>> cancellers;
};

// A local static is created at first use, so it does not depend on the initialisation order of
// other globals.
ClientState& State() {
  static ClientState state;
  return state;
}

engine::HttpClient& Client() {
  ClientState& state = State();
  if (!state.client) state.client = std::make_unique<engine::HttpClient>();
  return *state.client;
}

/// Starts a GET and ties its outcome to `promise`; `accept` decides whether a response resolves it.
template <class T, class Accept>
void Start(const std::string& url, const engine::HttpClient::Headers& headers, Ref<Promise<T>> promise, Accept accept) {
  // The callback is built before Get returns the request's id, so both share this box, which is
  // filled afterwards.
  auto id = std::make_shared<std::uint64_t>(0);
  try {
    *id = Client()
              .Get(url, headers, RequestProcessor::TimeoutSeconds,
                   [promise, id, accept](const engine::HttpResponse& response) {
                     // Removed before the outcome is handed on, so code run by the promise no
                     // longer counts this request as pending and cannot cancel it.
                     State().cancellers.erase(*id);
                     accept(response, *promise);
                   })
              .id;
  } catch (const std::exception& error) {
    promise->Reject(MakeError(error.what()));
    return;
  }
  // Reached only when the request was started, so one that failed to start leaves no entry behind.
  State().cancellers.emplace(*id, [promise, url] { promise->Reject(MakeError("The request was cancelled: " + url)); });
}

}  // namespace

void RequestProcessor::InitializeClient(const std::string& apiUrl) {
  // An empty address leaves the stored one as it is.
  if (apiUrl.empty()) return;
  Client();
  State().baseAddress = apiUrl;
}

const std::string& RequestProcessor::BaseAddress() { return State().baseAddress; }

// Suffix "games" with parameters "a", "b" and queries x=1, y=2 gives the base address followed by
// "games/a/b?x=1&y=2". The base brings its own closing slash, and values are inserted as they
// stand, so callers pass them already escaped.
std::string RequestProcessor::FormingRequestUri(
    const std::string& requestSuffix, const std::vector<std::string>& urlParameters,
    const std::vector<std::pair<std::string, std::string>>& queryStringParameters) {
  return State().baseAddress + requestSuffix + FormingUrlParametersString(urlParameters) +
         FormingQueryString(queryStringParameters);
}

std::string RequestProcessor::FormingUrlParametersString(const std::vector<std::string>& urlParameters) {
  std::string text;
  for (const std::string& parameter : urlParameters) text += "/" + parameter;
  return text;
}

std::string RequestProcessor::FormingQueryString(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string text;
  // The text is empty only for the first pair, which therefore gets "?" and the later ones "&".
  for (const auto& [name, value] : parameters) text += (text.empty() ? "?" : "&") + name + "=" + value;
  return text;
}

Ref<IPromise<engine::HttpResponse>> RequestProcessor::AsyncRequest(const RequestParameters& parameters) {
  Ref<Promise<engine::HttpResponse>> promise = Promise<engine::HttpResponse>::Create();
  if (parameters.MethodType != "GET") {
    promise->Reject(MakeError("Only GET requests are sent, not " + parameters.MethodType));
    return promise;
  }
  engine::HttpClient::Headers headers(parameters.Headers.begin(), parameters.Headers.end());
  headers.emplace_back("Accept", std::string(JsonMediaTypeHeader));
  const std::string url =
      FormingRequestUri(parameters.RequestSuffix, parameters.UrlParameters, parameters.QueryStringParameters);
  Start(url, headers, promise, [url](const engine::HttpResponse& response, Promise<engine::HttpResponse>& settle) {
    // Only a request without an HTTP status rejects. A reply with status 404 or 500 resolves, and
    // the caller can read its status and body.
    if (response.statusCode == 0)
      settle.Reject(MakeError(url + ": " + response.error));
    else
      settle.Resolve(response);
  });
  return promise;
}

Ref<IPromise<std::string>> RequestProcessor::DownloadData(const std::string& url) {
  Ref<Promise<std::string>> promise = Promise<std::string>::Create();
  Start(url, {}, promise, [url](const engine::HttpResponse& response, Promise<std::string>& settle) {
    // Stricter than AsyncRequest: an error response rejects, so an error page is not taken for the
    // wanted file.
    if (response.IsError())
      settle.Reject(MakeError(url + ": " + response.error));
    else
      settle.Resolve(response.body);
  });
  return promise;
}

void RequestProcessor::StopAllOngoingRequests() {
  ClientState& state = State();
  // The entries are moved out first because a rejection may run code that starts new requests;
  // those go into the shared map without disturbing this loop and are not cancelled by it.
  std::map<std::uint64_t, std::function<void()>> cancelled = std::move(state.cancellers);
  // A moved-from map has no guaranteed content, so it is emptied explicitly.
  state.cancellers.clear();
  for (auto& [id, reject] : cancelled) {
    if (state.client) state.client->Cancel(engine::HttpRequestId{id});
    reject();
  }
}

void RequestProcessor::Update() {
  if (ClientState& state = State(); state.client) state.client->Poll();
}

// Counts started requests that have been neither answered nor cancelled.
std::size_t RequestProcessor::PendingCount() { return State().cancellers.size(); }

void RequestProcessor::ResetForTests() {
  ClientState& state = State();
  // The entries are dropped without being called, so promises still pending are not rejected here.
  state.cancellers.clear();
  state.client.reset();
  state.baseAddress.clear();
}

}  // namespace Plugins::RecommendedGamesBlock::Scripts
