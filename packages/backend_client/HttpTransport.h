#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "packages/backend_client/Transport.h"

namespace packages::backend_client {

/// Settings of the HTTP transport.
struct HttpTransportSettings {
  /// "http://host:port" or "https://host:port" (TLS peers are verified).
  std::string baseUrl;
  /// Connecting, sending and waiting for the answer are each bounded by this.
  int timeoutSeconds = 10;
  /// Requests in flight at once; each worker keeps its connection open between requests.
  std::size_t workers = 4;
};

/// Sends each request as POST <baseUrl>/Client/<operation> with the ticket in "X-Authorization", from a few worker
/// threads; answers come back on those threads. Destroying the transport drops queued requests unanswered and
/// waits for the ones in flight.
class HttpTransport : public Transport {
 public:
  explicit HttpTransport(HttpTransportSettings settings);
  ~HttpTransport() override;

  void Send(TransportRequest request, Completion done) override;

 private:
  struct Job {
    TransportRequest request;
    Completion done;
  };

  void Work();

  HttpTransportSettings settings_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace packages::backend_client
