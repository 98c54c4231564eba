/*
 * Turns a lottery's settings into the shuffled amounts that the wheel lays out and the spin later
 * searches for the prize.
 */
#include "rewards/fortunewheel/FortuneWheelFaces.h"

#include "core/utils/ExtentionMethods.h"
#include "engine/diagnostics/Log.h"

namespace ZentavoSDK::FortuneWheel {
std::vector<std::int32_t> FortuneWheelFaces::Of(const Lottery::Configs::InstantLotteryConfig* lottery,
                                                std::int32_t rewardsAmount) {
  std::vector<std::int32_t> faces;
  if (!lottery) {
    engine::Log::Error("Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!");
    return faces;
  }
  if (!lottery->possibleRewards.empty()) faces.push_back(lottery->possibleRewards.front().amount);
  const std::int32_t low = lottery->minConsolatoryPrize;
  const std::int32_t high = lottery->maxConsolatoryPrize;
  if (low <= high) {
    std::int32_t next = low;
    // With a first prize of 100, bounds 5 to 7 and six faces, the list before shuffling is 100, 5,
    // 6, 7, 5, 6.
    while (static_cast<std::int32_t>(faces.size()) < rewardsAmount) {
      faces.push_back(next);
      // Comparing before adding keeps `next` within the bounds.
      next = next == high ? low : next + 1;
    }
  }
  Corvane::Core::ExtentionMethods::Shuffle(faces);
  return faces;
}
}  // namespace ZentavoSDK::FortuneWheel
