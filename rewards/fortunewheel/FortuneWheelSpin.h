#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ZentavoSDK::FortuneWheel {
/// The turn of the fortune wheel during one spin, stepped once per frame: it speeds up for at most one turn, cruises
/// for a drawn waiting time and until the prize is known, jumps to the prize face and slows down with the same
/// acceleration, so it comes to rest just short of that face. A spin whose prize never comes, or matches no face,
/// gives up once it has cruised for `timeoutSeconds`. Angles in degrees.
class FortuneWheelSpin {
 public:
  enum class Phase { Idle, Accelerating, Cruising, Decelerating, Stopped, TimedOut };

  struct Settings {
    /// Top speed, degrees per second.
    float maxSpinSpeed = 720;
    /// Speed change, degrees per second per second.
    float spinAcceleration = 25;
    /// The longest cruise waiting for a prize that lands on a face.
    float timeoutSeconds = 20;
  };

  explicit FortuneWheelSpin(Settings settings) : settings(settings) {}

  /// Starts a spin with the step `dt` that every turn uses and the least cruise `waitSeconds`.
  void Start(float dt, float waitSeconds);
  /// The drawn prize; 0 means none yet.
  void SetReward(std::int32_t amount) { reward = amount; }

  /// One frame of `frameSeconds` (which counts the waiting time down) on the wheel whose faces hold `faces` in
  /// order; turns `angle`. Answers the phase after the step.
  Phase Step(float frameSeconds, const std::vector<std::int32_t>& faces, float& angle);

  Phase CurrentPhase() const { return phase; }
  /// The face the wheel stops on, once it aims.
  std::optional<std::size_t> WinningFace() const { return winningFace; }
  float Speed() const { return speed; }
  /// Degrees turned in the current phase (the speed-up, or the slow-down).
  float Rotated() const { return rotated; }

 private:
  Settings settings;
  Phase phase = Phase::Idle;
  float dt = 0;
  float speed = 0;
  float rotated = 0;
  float waitLeft = 0;
  float cruised = 0;
  std::int32_t reward = 0;
  std::optional<std::size_t> winningFace;
};
}  // namespace ZentavoSDK::FortuneWheel
