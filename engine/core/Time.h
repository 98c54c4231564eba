#pragma once

#include <cstdint>

namespace engine {

/// The current engine's clock, in seconds. Inside fixed steps and contact callbacks `CurrentTime` is the fixed clock
/// and `DeltaTime` the fixed step.
class Time {
 public:
  /// Scaled seconds since the start.
  static float CurrentTime();
  static double CurrentTimeAsDouble();
  /// Scaled length of this frame, capped at a third of a second.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float UnscaledTime();
  static float FixedDeltaTime();
  /// Must be positive; applies from the next fixed step.
  static void SetFixedDeltaTime(float seconds);
  static float FixedTime();
  static float TimeScale();
  /// 0 stops game time and fixed steps; negative values are treated as 0.
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();
  static float RealtimeSinceStartup();
  static bool InFixedTimeStep();
};

}  // namespace engine
