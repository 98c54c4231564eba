#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Json.h"
#include "packages/backend_client/ProgressRecords.h"

namespace backend {

/// What the server knows of one quest's settings (read from the title data "ProgressTrackerConfig").
struct QuestRule {
  std::int32_t targetAmount = 0;
  bool repeatable = false;
  std::int32_t cooldownHours = 0;
  std::int32_t reward = 0;
  /// The most progress an upload may add per hour.
  std::int64_t maxProgressPerHour = 0;
};

/// What the server knows of one achievement's settings.
struct AchievementRule {
  struct Step {
    std::int32_t reward = 0;
    std::int32_t startAmount = 0;
    std::int32_t targetAmount = 0;
  };
  std::vector<Step> steps;
  bool allowOvershoot = false;
  std::int64_t maxProgressPerHour = 0;
};

/// The progress settings by id. An item without "maxProgressPerHour" gets `defaultMaxProgressPerHour`.
struct ProgressRules {
  std::map<std::string, QuestRule> quests;
  std::map<std::string, AchievementRule> achievements;

  /// The rules in the title data's JSON text; none (empty rules) when the text is not an object. Items without an
  /// id, or with an id seen before, are skipped.
  static ProgressRules FromTitleData(const std::string& text, std::int64_t defaultMaxProgressPerHour);

  std::optional<std::int32_t> QuestTarget(const std::string& id) const;
};

/// Merges an upload into the server's records: ids without settings are dropped; claim flags, completion counts and
/// cooldowns stay the server's; progress only grows, never past a target, never during a cooldown (`nowSeconds`),
/// and by at most what each item's rate allows for `elapsedMillis`; an achievement moves to its next step only when
/// its settings let progress carry over. The merged records keep the server's order, with new ones appended in the
/// upload's order.
Corvane::SharedData::ProgressData MergeUpload(const Corvane::SharedData::ProgressData& server,
                                              const Corvane::SharedData::ProgressData& upload,
                                              const ProgressRules& rules, std::int64_t elapsedMillis,
                                              std::int64_t nowSeconds);

}  // namespace backend
