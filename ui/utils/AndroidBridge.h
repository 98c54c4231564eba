#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Corvane::Utils::UI {
/// The calls the UI kit makes on the Android side: the current activity's package manager and its vibrator
/// service. The default bridge answers from the engine's platform; tests install their own. Main thread only.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;

  /// Whether the package manager has a launch intent for `packageId`. Throws when the query fails.
  virtual bool HasLaunchIntentForPackage(std::string_view packageId) = 0;
  /// The vibrator service's duration form: one vibration of `milliseconds`.
  virtual void Vibrate(std::int64_t milliseconds) = 0;
  /// The vibrator service's pattern form: off/on durations, repeated from index `repeat` (-1: once).
  virtual void Vibrate(const std::vector<std::int64_t>& pattern, int repeat) = 0;

  /// The installed bridge, else the one over the engine's platform.
  static AndroidBridge& Current();
  /// Installs a bridge (kept by the caller); null goes back to the platform's.
  static void SetCurrent(AndroidBridge* bridge);
};
}  // namespace Corvane::Utils::UI
