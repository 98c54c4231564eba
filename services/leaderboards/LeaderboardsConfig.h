#pragma once

#include "core/modules/ModuleConfig.h"
#include "engine/json/JsonRecord.h"
#include "services/leaderboards/PlayfabLeaderboardConfigLink.h"
#include "services/leaderboards/ScoresHandlerLink.h"

#include <vector>

namespace Corvane::Playfab {
/// The leaderboards module's settings: its boards, in the order they are shown, and the source of their scores.
class LeaderboardsConfig : public Core::ModuleConfig {
 public:
  std::vector<PlayfabLeaderboardConfigLink> leaderboards;
  ScoresHandlerLink scoresHandler;

  ENGINE_RECORD_DERIVED(LeaderboardsConfig, Core::ModuleConfig, leaderboards, scoresHandler)
};
}  // namespace Corvane::Playfab
