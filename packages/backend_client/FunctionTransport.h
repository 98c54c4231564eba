#pragma once

#include <functional>
#include <string>

#include "packages/backend_client/Transport.h"

namespace packages::backend_client {

/// The in-process transport: each request goes to a handler in this process (the backend's service), which
/// answers with the envelope text at once. The client still delivers the result from its next frame update.
class FunctionTransport : public Transport {
 public:
  /// The handler answers (HTTP status, envelope text).
  using Handler = std::function<std::pair<int, std::string>(const TransportRequest& request)>;

  explicit FunctionTransport(Handler handler) : handler_(std::move(handler)) {}

  void Send(TransportRequest request, Completion done) override;

 private:
  Handler handler_;
};

}  // namespace packages::backend_client
