#pragma once

#include <string_view>

namespace Corvane::Core {
/// Action ids of the offer wall.
struct OfferWalls {
  static constexpr std::string_view REACH_LEVEL = "reach_level";
  static constexpr std::string_view SPEND_TIME = "spend_time";
  static constexpr std::string_view WATCH_ADS = "watch_ads";
};
}  // namespace Corvane::Core
