#pragma once

#include <functional>
#include <string>

namespace packages::backend_client {

/// One call as it goes to the backend: the operation, its JSON body and the session ticket (empty for none).
struct TransportRequest {
  std::string operation;
  std::string body;
  std::string sessionTicket;
};

/// What came back: the answer's HTTP status and envelope, or no answer at all (`answered` false: the connection
/// was refused or broke, or the transfer timed out) with the transport's reason.
struct TransportResponse {
  bool answered = false;
  int httpStatus = 0;
  std::string body;
  std::string failure;
};

/// Carries calls to the backend. `Send` may answer on any thread, later or at once, and answers each request at
/// most once; a request it never answers is timed out by the client.
class Transport {
 public:
  using Completion = std::function<void(TransportResponse)>;

  virtual ~Transport() = default;
  virtual void Send(TransportRequest request, Completion done) = 0;
};

}  // namespace packages::backend_client
