/*
 * Moves the wheel's angle through one spin as a state machine. Motion advances by the fixed `dt`
 * per call, while the waiting time and the time-out count real frame seconds. A phase that ends
 * falls through to the next, so the wheel does not pause between them.
 */
#include "rewards/fortunewheel/FortuneWheelSpin.h"

#include <algorithm>

namespace ZentavoSDK::FortuneWheel {
void FortuneWheelSpin::Start(float step, float waitSeconds) {
  phase = Phase::Accelerating;
  dt = step;
  speed = 0;
  rotated = 0;
  waitLeft = waitSeconds;
  cruised = 0;
  // Clears any earlier prize, so SetReward must follow Start.
  reward = 0;
  winningFace.reset();
}

FortuneWheelSpin::Phase FortuneWheelSpin::Step(float frameSeconds, const std::vector<std::int32_t>& faces,
                                               float& angle) {
  switch (phase) {
    case Phase::Accelerating:
      // With the default settings and a `dt` of 0.02, speed grows by 0.5 per step and a full turn
      // ends the speed-up after about 268 steps, at 134 degrees per second.
      if (speed < settings.maxSpinSpeed && rotated < 360) {
        speed += settings.spinAcceleration * dt;
        rotated += speed * dt;
        angle += speed * dt;
        break;
      }
      phase = Phase::Cruising;
      [[fallthrough]];
    case Phase::Cruising: {
      if (reward == 0 || waitLeft > 0) {
        waitLeft -= frameSeconds;
        cruised += frameSeconds;
        angle += speed * dt;
        break;
      }
      const auto face = std::find(faces.begin(), faces.end(), reward);
      if (face == faces.end()) {
        // The prize is on no face: keep turning until the time-out ends the spin.
        cruised += frameSeconds;
        angle += speed * dt;
        if (cruised >= settings.timeoutSeconds) phase = Phase::TimedOut;
        break;
      }
      const float step = 360.0F / static_cast<float>(faces.size());
      winningFace = static_cast<std::size_t>(face - faces.begin());
      // Eight faces give a step of 45, so face 2 is aimed at -(22.5 + 90) = -112.5 degrees.
      angle = -(step / 2 + static_cast<float>(*winningFace) * step);
      rotated = 0;
      phase = Phase::Decelerating;
      [[fallthrough]];
    }
    case Phase::Decelerating:
      if (speed > 0) {
        speed = std::max(0.0F, speed - settings.spinAcceleration * dt);
        angle += speed * dt;
        rotated += speed * dt;
        break;
      }
      phase = Phase::Stopped;
      break;
    case Phase::Idle:
    case Phase::Stopped:
    case Phase::TimedOut:
      break;
  }
  if (phase == Phase::Cruising && cruised >= settings.timeoutSeconds) phase = Phase::TimedOut;
  return phase;
}
}  // namespace ZentavoSDK::FortuneWheel
