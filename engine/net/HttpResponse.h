#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// The outcome of one finished HTTP request, as its completion callback receives it.
struct HttpResponse {
  /// The HTTP status code; 0 when no response arrived (no connection, time-out, failed name lookup).
  long statusCode = 0;
  /// The body as received: any bytes, also for text.
  std::string body;
  /// Empty on success. The transport's message for a network error ("Operation timed out after 2001 milliseconds
  /// with 0 bytes received"), or the status line ("HTTP/1.1 404 Not Found") for a status of 400 or more.
  std::string error;

  /// A network error or a status of 400 or more.
  bool IsError() const { return !error.empty(); }
};

}  // namespace engine
