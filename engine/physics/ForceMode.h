#pragma once

namespace engine {

/// How Rigidbody::AddForce reads its vector. Every mode is accumulated and applied at the next physics step.
enum class ForceMode {
  Force = 0,           ///< newtons: Δv = F·dt / mass
  Impulse = 1,         ///< newton-seconds: Δv = J / mass
  VelocityChange = 2,  ///< metres per second: Δv = v, mass ignored
  Acceleration = 5,    ///< metres per second squared: Δv = a·dt, mass ignored
};

}  // namespace engine
