#pragma once

#include "rewards/lottery/LotteryConfig.h"

#include <cstdint>
#include <vector>

namespace ZentavoSDK::FortuneWheel {
/// The amounts on the fortune wheel's faces, from the settings of its lottery.
class FortuneWheelFaces {
 public:
  /// The first prize, then the consolation amounts from the minimum up to the maximum, starting again from the
  /// minimum until `rewardsAmount` faces are filled, in shuffled order (the framework's shared random service).
  /// Bounds with the minimum above the maximum give no consolation faces. Without settings, logs the error
  /// "Lottery config not found! Make sure you have uploaded LotteryConfig to Playfab!" and gives no faces.
  static std::vector<std::int32_t> Of(const Lottery::Configs::InstantLotteryConfig* lottery,
                                      std::int32_t rewardsAmount);
};
}  // namespace ZentavoSDK::FortuneWheel
