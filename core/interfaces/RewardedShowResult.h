#pragma once

#include <cstdint>

namespace Corvane::Core {
/// The outcome of showing a rewarded advert.
enum class RewardedShowResult : std::int32_t {
  Success = 0,
  NotReady = 1,
  Canceled = 2,
  Error = 3,
};
}  // namespace Corvane::Core
