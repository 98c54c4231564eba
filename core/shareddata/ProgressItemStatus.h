#pragma once

#include <cstdint>

namespace Corvane::SharedData {
/// Where a quest or an achievement stands for the player.
enum class ProgressItemStatus : std::int32_t {
  Active = 0,
  /// Target reached, reward not yet claimed.
  Completed = 1,
  Rewarded = 2,
  OnCooldown = 3,
  /// An id without settings or without a player record.
  Obsolete = 4,
};
}  // namespace Corvane::SharedData
