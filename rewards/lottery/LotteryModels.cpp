/*
 * Subtracts the daily lottery's clock from the unlock time: an unlock at 1000 read at 940 leaves
 * 60 seconds.
 */
#include "rewards/lottery/LotteryModels.h"

#include "rewards/lottery/Lottery.h"

namespace ZentavoSDK::Lottery::Models {
std::chrono::seconds InstantLotteryState::GetCooldown() const {
  const std::int64_t now = Lottery::Daily().Now();
  return std::chrono::seconds(unlockTimestamp <= now ? 0 : unlockTimestamp - now);
}
}  // namespace ZentavoSDK::Lottery::Models
