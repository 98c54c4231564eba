#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "backend/social/FacebookTestToken.h"

namespace backend {

/// The service's settings; the defaults are the shipped values.
struct ServiceSettings {
  /// A session lives this long after its last use.
  std::int64_t sessionLifetimeMillis = 24LL * 60 * 60 * 1000;
  /// A session's expiry is written again only when it has aged this much, so a busy player does not write on every
  /// call.
  std::int64_t sessionRefreshMillis = 60LL * 1000;
  /// Larger bodies are refused with `RequestTooLarge`.
  std::size_t maxBodyBytes = 256 * 1024;
  /// The Facebook sign-ins the server accepts; every other token is refused, so none is accepted while empty.
  std::vector<FacebookTestToken> facebookTestTokens;
  /// The server's clock in milliseconds since 1970; the system clock when empty.
  std::function<std::int64_t()> clock;
};

}  // namespace backend
