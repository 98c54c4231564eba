#pragma once

#include <map>
#include <memory>
#include <string>

namespace testing_support {

/// A small HTTP server on 127.0.0.1 (an ephemeral port) for tests of network code, running on its own thread from
/// construction until destruction. Routes answer GET requests with a fixed status, body and content type, optionally
/// after a delay.
class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Answers GET `path` with `status` and `body`; `delayMilliseconds` holds the answer back that long. Set routes
  /// before the first request.
  void Serve(const std::string& path, int status, std::string body, std::string contentType = "text/plain",
             int delayMilliseconds = 0);

  /// "http://127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;

  /// GET requests received for `path` so far.
  int RequestCount(const std::string& path) const;

  /// The headers of the last GET request for `path`, without those every transfer sends ("Host", "Connection",
  /// "User-Agent", "Accept-Encoding") and the server's own notes of the peer; empty before one.
  std::multimap<std::string, std::string> LastHeaders(const std::string& path) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace testing_support
