#pragma once

#include <cstdint>

namespace Corvane::Core {
/// The outcome of a backend account action (login and the like).
enum class CloudActionResult : std::int32_t {
  Success = 0,
  AccountNotFound = 1,
  ServiceUnavailable = 2,
  UnknownError = 3,
  Timeout = 4,
  NewAccountCreated = 5,
};
}  // namespace Corvane::Core
