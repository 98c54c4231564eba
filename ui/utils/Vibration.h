#pragma once

#include <cstdint>
#include <vector>

namespace Corvane::Utils::UI {
/// Drives the device's vibrator through the Android bridge. Failures are swallowed: vibration is never essential.
class Vibration {
 public:
  /// Vibrates once for `milliseconds`.
  static void Vibrate(std::int64_t milliseconds);
  /// Vibrates in a pattern of off/on durations, repeating from index `repeat` (-1: once).
  static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);

  /// Forgets the vibrator taken on first use, so that the next call takes the current bridge's.
  static void ResetForTests();
};
}  // namespace Corvane::Utils::UI
