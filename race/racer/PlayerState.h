#pragma once

#include <cstdint>

/// What a racer is doing. The controller itself moves the racer in the free-running states `OnGround` to
/// `ClimbingDown`; in the others an obstacle control moves it (nothing sets `OnRamp`).
enum class PlayerState : std::int32_t {
  OnGround = 0,
  OnAir = 1,
  ClimbingUp = 2,
  ClimbingDown = 3,
  OnZipline = 4,
  OnPole = 5,
  OnLadder = 6,
  OnRope = 7,
  OnSwing = 8,
  OnRamp = 9,
  OnAirBoots = 10,
};

/// The states the controller drives itself.
constexpr bool IsFreeRunning(PlayerState state) {
  return state == PlayerState::OnGround || state == PlayerState::OnAir || state == PlayerState::ClimbingUp ||
         state == PlayerState::ClimbingDown;
}
