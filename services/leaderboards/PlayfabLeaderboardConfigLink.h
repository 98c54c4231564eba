#pragma once

#include "core/links/LinkTo.h"
#include "services/leaderboards/PlayfabLeaderboardConfig.h"

namespace Corvane::Playfab {
/// A link to one leaderboard's configuration.
class PlayfabLeaderboardConfigLink : public Core::LinkTo<PlayfabLeaderboardConfig> {
 public:
  using LinkTo::LinkTo;
};
}  // namespace Corvane::Playfab
