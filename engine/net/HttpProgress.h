#pragma once

#include <cstdint>

namespace engine {

/// How far one request's download has come, as of the client's last `Poll`.
struct HttpProgress {
  /// Body bytes received so far.
  std::uint64_t bytesReceived = 0;
  /// The announced body length; 0 while unknown.
  std::uint64_t bytesExpected = 0;
  /// bytesReceived / bytesExpected in 0..1; 0 while the length is unknown, 1 once the request is done.
  float fraction = 0.0f;
  bool done = false;
};

}  // namespace engine
