#pragma once

#include "core/numbers/BigNumber.h"
#include "engine/assets/ScriptableObject.h"

#include <functional>
#include <string>

namespace Corvane::Playfab {
/// The source of the scores the leaderboards post: an asset a game derives from to say what each statistic's
/// score is and when it may be posted.
class ScoresHandler : public engine::ScriptableObject {
 public:
  /// The function that gives the current score of the statistic `id`.
  virtual std::function<Core::BigNumber()> GetScoreForLeaderboard(const std::string& id) = 0;
  /// Whether the score of the statistic `id` may be posted now.
  virtual bool CanPostScore(const std::string& id) = 0;
};
}  // namespace Corvane::Playfab
