#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

/// The engine's clock counts whole ticks so a headless run is exact and repeatable. 1,440,000 ticks per second divides
/// evenly by the common frame rates (30, 50, 60, 90, 120, 144 Hz) and by the 0.02 s fixed step.
using Ticks = std::int64_t;

inline constexpr Ticks kTicksPerSecond = 1'440'000;

/// Seconds to ticks, rounded to the nearest tick.
inline Ticks SecondsToTicks(double seconds) { return static_cast<Ticks>(std::llround(seconds * kTicksPerSecond)); }

/// Ticks to seconds.
inline constexpr double TicksToSeconds(Ticks ticks) { return static_cast<double>(ticks) / kTicksPerSecond; }

}  // namespace engine
