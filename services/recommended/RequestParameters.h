#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Plugins::RecommendedGamesBlock::Scripts {

/// One request to the cross-promotion service, relative to the client's base address.
struct RequestParameters {
  /// The HTTP method; this client sends GET requests only.
  std::string MethodType = "GET";
  std::string RequestSuffix;
  /// Appended as "/" + parameter each, in order.
  std::vector<std::string> UrlParameters;
  /// Appended as "?name=value&name=value", in order.
  std::vector<std::pair<std::string, std::string>> QueryStringParameters;
  /// (name, value) pairs, sent in order.
  std::vector<std::pair<std::string, std::string>> Headers;
};

}  // namespace Plugins::RecommendedGamesBlock::Scripts
