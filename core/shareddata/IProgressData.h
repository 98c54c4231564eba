#pragma once

#include "core/shareddata/ProgressItemStatus.h"

#include <cstdint>
#include <string>
#include <utility>

namespace Corvane::SharedData {
struct ProgressItemConfig;

/// What a player's record of a quest or an achievement answers, given its own settings (a `QuestConfig` for a
/// quest, an `AchievementConfig` for an achievement).
class IProgressData {
 public:
  virtual ~IProgressData() = default;

  virtual std::string GetId() const = 0;
  /// (current, target).
  virtual std::pair<std::int32_t, std::int32_t> GetProgress(const ProgressItemConfig& config) const = 0;
  virtual float GetProgressNormalized(const ProgressItemConfig& config) const = 0;
  virtual ProgressItemStatus GetStatus(const ProgressItemConfig& config) = 0;
  virtual std::int32_t GetReward(const ProgressItemConfig& config) const = 0;
};
}  // namespace Corvane::SharedData
