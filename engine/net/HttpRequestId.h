#pragma once

#include <cstdint>

namespace engine {

/// Names one request of an `HttpClient`; 0 is "none". Ids are never reused by a client.
struct HttpRequestId {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(HttpRequestId, HttpRequestId) = default;
};

}  // namespace engine
