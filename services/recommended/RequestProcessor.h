#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/memory/Ref.h"
#include "core/promises/IPromise.h"
#include "engine/net/HttpResponse.h"
#include "services/recommended/RequestParameters.h"

namespace Plugins::RecommendedGamesBlock::Scripts {

/// The block's HTTP layer: one process-wide client with a base address, for the service's requests and for plain
/// downloads of absolute addresses. Transfers advance in `Update`, which the block's component calls every frame,
/// so every promise settles on the main thread. Nothing is escaped in the addresses it builds.
class RequestProcessor {
 public:
  static constexpr std::string_view JsonMediaTypeHeader = "application/json";
  /// How long one transfer may take, in seconds.
  static constexpr int TimeoutSeconds = 100;

  /// Creates the client on the first call and sets its base address; an empty address does nothing.
  static void InitializeClient(const std::string& apiUrl);
  /// The base address; empty before `InitializeClient`.
  static const std::string& BaseAddress();

  /// The base address, the suffix, the URL parameters and the query string, concatenated.
  static std::string FormingRequestUri(const std::string& requestSuffix, const std::vector<std::string>& urlParameters,
                                       const std::vector<std::pair<std::string, std::string>>& queryStringParameters);
  /// "/" + parameter for each parameter; nothing for none.
  static std::string FormingUrlParametersString(const std::vector<std::string>& urlParameters);
  /// "?a=1&b=2" for the pairs (a, 1), (b, 2); nothing for none.
  static std::string FormingQueryString(const std::vector<std::pair<std::string, std::string>>& parameters);

  /// Sends the request with its headers and the Accept header "application/json". Resolves with the response
  /// whatever its status; rejects when no response arrives (network failure, time-out, cancellation) or the request
  /// is not a GET or has an unsafe header.
  static Corvane::Core::Ref<Corvane::Core::IPromise<engine::HttpResponse>> AsyncRequest(
      const RequestParameters& parameters);
  /// The bytes at the absolute `url`, without headers; rejects on a network failure or an HTTP error status.
  static Corvane::Core::Ref<Corvane::Core::IPromise<std::string>> DownloadData(const std::string& url);

  /// Cancels every pending request; their promises reject.
  static void StopAllOngoingRequests();
  /// Advances the transfers and settles the promises of those that finished.
  static void Update();
  /// Requests started and not yet settled.
  static std::size_t PendingCount();

  /// Drops the client, its base address and pending requests without settling them. Tests only.
  static void ResetForTests();
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
