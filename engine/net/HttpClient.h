#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpProgress.h"
#include "engine/net/HttpRequestId.h"
#include "engine/net/HttpResponse.h"

namespace engine {

/// HTTP GET requests on libcurl's multi interface, without threads: the owner calls `Poll` once per frame on the main
/// thread; transfers advance there and completions are delivered there, inside `Poll`, in the order they finish.
/// Only http and https addresses are fetched (other schemes fail with an error); TLS peers are verified; redirects
/// are followed. Destroying the client drops unfinished requests without calling their completions.
class HttpClient {
 public:
  using Completion = std::function<void(const HttpResponse&)>;
  /// Request headers as (name, value) pairs, sent in order.
  using Headers = std::vector<std::pair<std::string, std::string>>;

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url`. `timeoutSeconds` bounds the whole transfer; 0 or less means no limit. `done` runs once,
  /// inside a later `Poll`, never inside this call (also when the request fails at once).
  HttpRequestId Get(const std::string& url, int timeoutSeconds, Completion done);
  /// The same with request headers. A name or value holding a line break is refused (std::invalid_argument).
  HttpRequestId Get(const std::string& url, const Headers& headers, int timeoutSeconds, Completion done);

  /// Advances every transfer without blocking and delivers the completions of those that finished.
  void Poll();

  /// The progress of a running request; a finished or unknown id reads as done.
  HttpProgress Progress(HttpRequestId request) const;

  /// Drops a running request; its completion never runs. False when it is not running.
  bool Cancel(HttpRequestId request);

  /// Requests started and not yet delivered.
  std::size_t ActiveCount() const { return transfers_.size(); }

 private:
  struct Transfer;

  void Finish(Transfer& transfer, int curlCode);

  void* multi_ = nullptr;  // CURLM*
  std::uint64_t nextId_ = 1;
  std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
