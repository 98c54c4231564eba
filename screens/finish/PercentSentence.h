#pragma once

#include <string>

namespace GameUI {

/// The finish panel's sentence on the player's best time `personal` (seconds) with `percentile`, the share of racers
/// faster than it as the world-record table rates it (already clamped to [0, 100]). It tells the share of racers the
/// time beats, 100 − `percentile`: in English as "Your Score is Better Than N% of Racers"; in any other language the
/// table's "percentSentence" with "*" for that share and "#" for the time ("00.00").
std::string PercentSentence(float percentile, float personal);

}  // namespace GameUI
