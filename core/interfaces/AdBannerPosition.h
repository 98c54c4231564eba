/*
 * Names the two banner placements with fixed 32-bit values.
 */
#pragma once

#include <cstdint>

namespace Corvane::Core {
enum class AdBannerPosition : std::int32_t {
  Top = 0,
  Bottom = 1,
};
}
