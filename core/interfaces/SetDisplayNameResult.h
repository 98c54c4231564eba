/*
 * Lists how setting a display name can end, under fixed numbers.
 */
#pragma once

#include <cstdint>

namespace Corvane::Core {
enum class SetDisplayNameResult : std::int32_t {
  Success = 0,
  InvalidName = 1,
  UnknownError = 2,
  Timeout = 3,
};
}
