#pragma once

#include <cstdint>

namespace Corvane::SharedData {
/// Where an offer of the offer wall stands for the player.
enum class OfferStatus : std::int32_t {
  Available = 0,
  InProgress = 1,
  Expired = 2,
  RewardAvailable = 3,
  Completed = 4,
  Deleted = 5,
};
}  // namespace Corvane::SharedData
