#pragma once

#include "core/links/SpriteLink.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/json/JsonRecord.h"

#include <cstdint>
#include <string>

namespace Corvane::Playfab {
/// One leaderboard: the backend statistic it ranks and how it is shown and posted.
class PlayfabLeaderboardConfig : public engine::ScriptableObject {
 public:
  /// The icon shown beside each score.
  Core::SpriteLink valueIcon;
  /// The localisation key of the board's title.
  std::string titleKey;
  /// The backend statistic's name, also the board's id.
  std::string id;
  /// Rows to fetch; more than 100 are never asked for.
  std::int32_t maxResultsCount = 100;
  /// Seconds of game time that pass at least between two throttled posts.
  std::int32_t scorePostFrequency = 60;

  ENGINE_RECORD(PlayfabLeaderboardConfig, valueIcon, titleKey, id, maxResultsCount, scorePostFrequency)
};
}  // namespace Corvane::Playfab
