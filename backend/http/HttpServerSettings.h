#pragma once

#include <cstddef>
#include <string>

namespace backend {

/// Where and how the HTTP front listens.
struct HttpServerSettings {
  /// The address to bind; loopback unless a deployment says otherwise.
  std::string bind = "127.0.0.1";
  /// The port; 0 picks a free one.
  int port = 0;
  /// Requests served at once (keep-alive connections each hold one while open).
  std::size_t threads = 64;
  /// TLS: both files set serves https, both empty plain http.
  std::string certificateFile;
  std::string privateKeyFile;
};

}  // namespace backend
