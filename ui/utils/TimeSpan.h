#pragma once

#include <chrono>
#include <cstdint>

namespace Corvane::Utils::UI {
/// A signed time interval counted in ticks of 100 nanoseconds, as countdowns and durations are handed around.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// The parts of a span, each truncated toward zero and carrying the span's sign: whole days, then the hours, minutes
/// and seconds within them.
struct TimeSpanParts {
  std::int64_t days = 0;
  int hours = 0;
  int minutes = 0;
  int seconds = 0;

  static TimeSpanParts Of(TimeSpan span) {
    const std::int64_t ticks = span.count();
    constexpr std::int64_t second = 10'000'000;
    TimeSpanParts parts;
    parts.days = ticks / (second * 86'400);
    parts.hours = static_cast<int>(ticks / (second * 3'600) % 24);
    parts.minutes = static_cast<int>(ticks / (second * 60) % 60);
    parts.seconds = static_cast<int>(ticks / second % 60);
    return parts;
  }
};

/// A span of `seconds`, rounded to the nearest millisecond (halves away from zero).
TimeSpan TimeSpanFromSeconds(double seconds);
}  // namespace Corvane::Utils::UI
